#pragma once
// The headers of RIFF/WAVE files of any layout: a format block of any size (the record and
// its extra bytes), an optional "fact" chunk, and either rule for the RIFF size.

#include "audiofiles/WaveFormat.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace audiofiles {

/// The 16 stored bytes of the format record.
std::array<std::uint8_t, 16> FormatRecordBytes(const WaveFormat& format);
/// The 18-byte format block of a format without extra bytes: the record and an extra size of 0.
std::vector<std::uint8_t> FormatBlockBytes(const WaveFormat& format);

/// Whether the RIFF size counts the 0 byte that follows sample data of odd size.
enum class RiffPadByte { Uncounted, Counted };

/// The bytes of a RIFF/WAVE file before its samples: "RIFF", the RIFF size, "WAVE", "fmt ",
/// the size of `formatBlock`, the block (and a 0 byte when its size is odd), a "fact" chunk
/// holding `factFrames` when given, "data", `dataBytes`. The RIFF size is the count of the
/// bytes after it: the rest of the header, the samples and, as `pad` says, their pad byte.
std::vector<std::uint8_t> BuildWaveHeader(std::span<const std::uint8_t> formatBlock,
                                          std::optional<std::uint32_t> factFrames,
                                          std::uint32_t dataBytes, RiffPadByte pad);

} // namespace audiofiles
