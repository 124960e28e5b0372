/*
 * Unpacks a track bitmap into one flag per track, checking each byte index against the bitmap's
 * size.
 */
#include "engine/midi/RecordReadyBitmap.h"

namespace hostmidi {

std::vector<bool> RecordReadyTracks(const std::vector<std::uint8_t>& bitmap,
                                    std::size_t trackCount) {
  std::vector<bool> ready(trackCount + 1, false);
  auto bit = [&](std::size_t byte, int b) { return byte < bitmap.size() && (bitmap[byte] >> b) & 1; };
  for (std::size_t i = 1; i <= trackCount; ++i) {
    if (i > 7 * bitmap.size() + 1) break;
    // Track 10 gives byte (10 - 3) / 7 + 1 = 2 and bit 7 % 7 = 0.
    ready[i] = i <= 2 ? bit(0, static_cast<int>(i) + 4) : bit((i - 3) / 7 + 1, int((i - 3) % 7));
  }
  return ready;
}

} // namespace hostmidi
