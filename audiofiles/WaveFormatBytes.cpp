/*
 * Turns a WaveFormat into its stored bytes through the shared audio code, the longer block being
 * the same record with two zero bytes appended.
 */
#include "audiofiles/WaveFormatBytes.h"

namespace audiofiles {

std::array<std::uint8_t, 16> FormatRecordBytes(const WaveFormat& f) {
  return audio::FormatRecordBytes(
      {f.formatTag, f.channels, f.samplesPerSec, f.avgBytesPerSec, f.blockAlign, f.bitsPerSample});
}

std::vector<std::uint8_t> FormatBlockBytes(const WaveFormat& f) {
  const auto record = FormatRecordBytes(f);
  std::vector<std::uint8_t> block(record.begin(), record.end());
  block.resize(record.size() + 2, 0);
  return block;
}

} // namespace audiofiles
