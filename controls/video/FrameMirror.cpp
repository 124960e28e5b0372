/*
 * Computes padded row sizes and mirrors a frame in place, row by row, after checking that its rows
 * fit the buffer.
 */
#include "controls/video/FrameMirror.h"

#include <algorithm>

namespace video {

std::size_t DibRowStride(int width, int bitCount) {
  if (width <= 0 || bitCount <= 0) return 0;
  const std::size_t bytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 7) / 8;
  // Five pixels of 24 bits take 15 bytes, padded to 16.
  return (bytes + 3) & ~std::size_t{3};
}

void MirrorFrame(const FrameDescription& frame, std::uint8_t* bytes) {
  const int pixelBytes = frame.bitCount / 8;
  if (!bytes || pixelBytes <= 0 || pixelBytes >= 8 || frame.height <= 0 || frame.width < 2) return;
  const std::size_t width = static_cast<std::size_t>(frame.width);
  const std::size_t rowBytes = width * static_cast<std::size_t>(pixelBytes);
  if (frame.stride < rowBytes) return;
  const std::size_t rows = static_cast<std::size_t>(frame.height);
  // The last row needs no padding: 4 rows of 9 bytes at stride 12 need 45 bytes, not 48. Dividing
  // avoids an overflowing product.
  if (frame.bufferLength < rowBytes || (frame.bufferLength - rowBytes) / frame.stride < rows - 1) return;
  for (std::size_t row = 0; row < rows; ++row) {
    std::uint8_t* line = bytes + row * frame.stride;
    for (std::size_t i = 0; i < width / 2; ++i)
      std::swap_ranges(line + i * pixelBytes, line + (i + 1) * pixelBytes, line + (width - 1 - i) * pixelBytes);
  }
}

} // namespace video
