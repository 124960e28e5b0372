/*
 * Builds wave headers field by field in little-endian order, so the bytes depend on neither struct
 * padding nor the host's byte order. BuildWaveHeader appends the chunks in turn and fills in the
 * RIFF size last.
 */
#include "platform/audio/WaveHeader.h"

namespace audio {

std::array<std::uint8_t, 16> FormatRecordBytes(const FormatRecord& f) {
  std::array<std::uint8_t, 16> b{};
  PutLe16(&b[0], f.formatTag);
  PutLe16(&b[2], f.channels);
  PutLe32(&b[4], f.samplesPerSec);
  PutLe32(&b[8], f.avgBytesPerSec);
  PutLe16(&b[12], f.blockAlign);
  PutLe16(&b[14], f.bitsPerSample);
  return b;
}

std::vector<std::uint8_t> BuildWaveHeader(std::span<const std::uint8_t> formatBlock,
                                          std::optional<std::uint32_t> factFrames,
                                          std::uint32_t dataBytes, RiffPadByte pad) {
  std::vector<std::uint8_t> h;
  const auto append = [&h](const void* bytes, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    h.insert(h.end(), p, p + count);
  };
  const auto append32 = [&h](std::uint32_t v) {
    h.resize(h.size() + 4);
    PutLe32(&h[h.size() - 4], v);
  };
  append("RIFF", 4);
  append32(0);  // the RIFF size, once the rest is known
  append("WAVEfmt ", 8);
  append32(static_cast<std::uint32_t>(formatBlock.size()));
  append(formatBlock.data(), formatBlock.size());
  // Chunks start at even offsets; the size written above leaves this byte out.
  if (formatBlock.size() & 1) h.push_back(0);
  if (factFrames) {
    append("fact", 4);
    append32(4);
    append32(*factFrames);
  }
  append("data", 4);
  append32(dataBytes);
  const std::uint32_t padByte = pad == RiffPadByte::Counted ? (dataBytes & 1) : 0;
  // The 8 bytes of the tag and of this field are not counted. A 44-byte header with 200 data bytes
  // gives 36 + 200 = 236.
  PutLe32(&h[4], static_cast<std::uint32_t>(h.size() - 8) + dataBytes + padByte);
  return h;
}

} // namespace audio
