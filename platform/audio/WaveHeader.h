#pragma once
// The headers of RIFF/WAVE files of any layout: a format record, a format block of any size
// (the record and its extra bytes), an optional "fact" chunk, and either rule for the RIFF
// size; and the little-endian field access of the wave readers and writers.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace audio {

inline std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
inline void PutLe16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

/// The fields of a wave format record, in their stored order.
struct FormatRecord {
  std::uint16_t formatTag;
  std::uint16_t channels;
  std::uint32_t samplesPerSec;
  std::uint32_t avgBytesPerSec;
  std::uint16_t blockAlign;
  std::uint16_t bitsPerSample;
};

/// The 16 stored bytes of the format record.
std::array<std::uint8_t, 16> FormatRecordBytes(const FormatRecord& record);

/// Whether the RIFF size counts the 0 byte that follows sample data of odd size.
enum class RiffPadByte { Uncounted, Counted };

/// The bytes of a RIFF/WAVE file before its samples: "RIFF", the RIFF size, "WAVE", "fmt ",
/// the size of `formatBlock`, the block (and a 0 byte when its size is odd), a "fact" chunk
/// holding `factFrames` when given, "data", `dataBytes`. The RIFF size is the count of the
/// bytes after it: the rest of the header, the samples and, as `pad` says, their pad byte.
std::vector<std::uint8_t> BuildWaveHeader(std::span<const std::uint8_t> formatBlock,
                                          std::optional<std::uint32_t> factFrames,
                                          std::uint32_t dataBytes, RiffPadByte pad);

} // namespace audio
