#pragma once
// The mirror of the video control: a frame of uncompressed RGB turned left to right in place,
// described by its width, signed height (negative: rows stored top-down), bits per pixel, row
// stride and buffer length. CFlipper holds the mirror flag of one clip and applies it to every
// frame the clip delivers. [any thread]

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace video {

struct FrameDescription {
  int width = 0;
  int height = 0;       ///< negative for top-down rows
  int bitCount = 24;
  std::size_t stride = 0;
  std::size_t bufferLength = 0;
};

/// A row of `width` pixels of `bitCount` bits, rounded up to a multiple of 4 bytes.
std::size_t DibRowStride(int width, int bitCount);

/// Exchanges pixel i and pixel width - 1 - i of every row, for i below width / 2, keeping the
/// byte order within a pixel. Nothing for 8 or more bytes a pixel, a height of 0 or below,
/// a width below 2, a stride shorter than a row or a buffer shorter than its rows.
void MirrorFrame(const FrameDescription& frame, std::uint8_t* bytes);

class CFlipper {
 public:
  bool Mirrored() const { return m_mirror.load(std::memory_order_relaxed); }
  void SetMirrored(bool mirror) { m_mirror.store(mirror, std::memory_order_relaxed); }
  void Toggle() { SetMirrored(!Mirrored()); }

  /// Mirrors the frame when the flag is on; a frame in transformation while the flag changes
  /// uses either value.
  void Transform(const FrameDescription& frame, std::uint8_t* bytes) const {
    if (Mirrored()) MirrorFrame(frame, bytes);
  }

 private:
  std::atomic<bool> m_mirror{false};
};

} // namespace video
