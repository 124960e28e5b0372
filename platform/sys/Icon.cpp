/*
 * Creates and frees icons whose pixel vector is sized to width x height at creation.
 */
#include "platform/sys/Icon.h"

#include <new>

HICON CreateIconFromPixels(int width, int height, std::vector<std::uint32_t> pixels) {
  if (width < 1 || height < 1 || width > 256 || height > 256) return nullptr;
  HICON icon = new (std::nothrow) IconImage;
  if (!icon) return nullptr;
  icon->width = width;
  icon->height = height;
  // Missing pixels become 0 (alpha 0) and surplus ones are cut: a 2 x 2 icon given three values
  // gains one zero.
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  icon->pixels = std::move(pixels);
  return icon;
}

BOOL DestroyIcon(HICON icon) {
  if (!icon) return FALSE;
  delete icon;
  return TRUE;
}
