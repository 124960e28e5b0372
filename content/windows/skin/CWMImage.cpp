#include "content/windows/skin/CWMImage.h"

#include <algorithm>

namespace windows {

CWMImage::CWMImage(int width, int height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
               0xFF000000u) {}

} // namespace windows
