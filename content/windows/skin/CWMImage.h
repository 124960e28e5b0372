#pragma once
// CWMImage: one decoded skin bitmap as 32-bit pixels, shared by the skin and every window that
// shows it. Rows run from the top of the picture; each pixel is 0xAARRGGBB in memory order
// blue, green, red, alpha (little endian), the layout of a 32-bit device-independent section.
// Images are held through ImageRef: the last holder to let go frees the pixels, so an image
// outlives a skin reload while a window still shows it. [UI thread]

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace windows {

class CWMImage {
 public:
  /// A width × height picture of opaque black; sizes below 0 count as 0.
  CWMImage(int width, int height);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  /// The pixel at (x, y), 0 <= x < Width(), 0 <= y < Height().
  std::uint32_t Pixel(int x, int y) const { return m_pixels[Index(x, y)]; }
  void SetPixel(int x, int y, std::uint32_t argb) { m_pixels[Index(x, y)] = argb; }
  /// Rows of Width() pixels, top row first.
  const std::uint32_t* Bits() const { return m_pixels.data(); }
  std::uint32_t* Bits() { return m_pixels.data(); }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
           static_cast<std::size_t>(x);
  }

  int m_width;
  int m_height;
  std::vector<std::uint32_t> m_pixels;
};

/// A counted reference to an image; null is "no image".
using ImageRef = std::shared_ptr<const CWMImage>;

/// Loads the bitmap file at `path` (the skin's own path text, folders joined with "\"); null
/// when the file does not load. The user-interface library supplies the decoder.
using ImageDecoder = std::function<ImageRef(const std::string& path)>;

} // namespace windows
