#pragma once
// The 16-byte PCM wave format record and the RIFF/WAVE header that every wave file the
// program writes starts with (all numbers little-endian):
//   "RIFF", data size + 36, "WAVE", "fmt ", 16, the format record, "data", data size,
//   then the samples and one 0 byte when the data size is odd (not counted in either size).

#include "platform/audio/WaveHeader.h"

#include <array>
#include <cstdint>
#include <string>

namespace audiofiles {

inline constexpr std::uint16_t kWaveFormatPcm = 1;
inline constexpr std::uint16_t kWaveFormatFloat = 3;
inline constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;
inline constexpr std::size_t kWaveHeaderBytes = 44;

struct WaveFormat {
  std::uint16_t formatTag = kWaveFormatPcm;
  std::uint16_t channels = 2;
  std::uint32_t samplesPerSec = 44100;
  std::uint32_t avgBytesPerSec = 44100 * 4;
  std::uint16_t blockAlign = 4;
  std::uint16_t bitsPerSample = 16;

  bool operator==(const WaveFormat&) const = default;
};

/// A format with the derived fields (block align, bytes per second) filled in.
WaveFormat MakeWaveFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits);

/// 11025, 22050, 44100, 48000 or 96000: the rates the engine plays and writes.
bool IsEngineRate(std::uint32_t rate);

/// Empty when the engine reads `format`: tag 1 with 8, 16, 24 or 32 bits or tag 3 with 32
/// bits, 1 or 2 channels, an engine rate, and block align = channels x bits / 8. Otherwise
/// what is wrong, for an error message.
std::string CheckWaveFormat(const WaveFormat& format);

/// The 44-byte header for `format` and `dataBytes` of samples.
std::array<std::uint8_t, kWaveHeaderBytes> BuildWaveHeader(const WaveFormat& format,
                                                           std::uint32_t dataBytes);

/// Little-endian field access for the readers and writers.
using audio::Le16;
using audio::Le32;
using audio::PutLe16;
using audio::PutLe32;

/// The format record from its 16 stored bytes.
WaveFormat ParseFormatRecord(const std::uint8_t* bytes);

} // namespace audiofiles
