#pragma once
// The sample converters of every audio file path (clip playback, the offline mixer, the
// effect conversion, the wave writer): stored integer or float samples to 32-bit floats and
// back. Floats run from -1.0 to 1.0; 8-bit samples are unsigned around 128, 24-bit samples are
// three bytes low byte first. Float to integer clamps, then truncates toward zero; NaN becomes
// 0. [any thread; no allocation]

#include "audiofiles/WaveFormat.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace audiofiles {

/// In place, from the buffer's end (a float is at least as wide as the sample): 8 bits
/// (b - 128) / 128, 16 bits s / 32768, 24 bits s / 8388608, 32-bit integers s / 2147483648.
/// `buffer` holds channels x frames floats. Return true.
bool ConvertPcm8ToFloat(int channels, std::size_t frames, void* buffer);
bool ConvertPcm16ToFloat(int channels, std::size_t frames, void* buffer);
bool ConvertPcm24ToFloat(int channels, std::size_t frames, void* buffer);
bool ConvertPcm32ToFloat(int channels, std::size_t frames, void* buffer);
/// By the format's bits (tag 3 stays as it is); false for bits other than 8, 16, 24, 32.
bool ConvertToFloat(const WaveFormat& format, std::size_t frames, void* buffer);

/// From channels x frames floats into `output`: 8 bits v x 128 + 128 in 0..255; 16 bits
/// v x 32768 in -32768..32767; 24 bits v x 8388607.49999 in -8388608..8388607; 32-bit
/// integers v x 2147483647.49999 in -2147483648..2147483647.
void ConvertFloatToPcm8(void* output, const float* floats, std::size_t frames, int channels);
void ConvertFloatToPcm16(void* output, const float* floats, std::size_t frames, int channels);
void ConvertFloatToPcm24(void* output, const float* floats, std::size_t frames, int channels);
void ConvertFloatToPcm32(void* output, const float* floats, std::size_t frames, int channels);
/// By the format (tag 3 copies the floats); false for bits other than 8, 16, 24, 32.
bool ConvertFromFloat(const WaveFormat& format, void* output, const float* floats, std::size_t frames);

/// A 24-bit little-endian signed sample.
inline std::int32_t Read24(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                   static_cast<std::uint32_t>(p[1]) << 16 |
                                   static_cast<std::uint32_t>(p[2]) << 24) >> 8;
}

/// One stored sample as a float, by bits (tag 3: the float bits). Inline, so that a loop
/// over samples of one known format reads them without a call.
inline float SampleToFloat(const std::uint8_t* s, int bits, bool isFloat) {
  switch (bits) {
    case 8: return (static_cast<float>(s[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<std::int16_t>(Le16(s))) / 32768.0f;
    case 24: return static_cast<float>(Read24(s)) / 8388608.0f;
    case 32:
      return isFloat ? std::bit_cast<float>(Le32(s))
                     : static_cast<float>(static_cast<double>(static_cast<std::int32_t>(Le32(s))) / 2147483648.0);
    default: return 0.0f;
  }
}
inline void Write24(std::uint8_t* p, std::int32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
}

/// x clamped to lo..hi and truncated toward zero; NaN gives 0.
std::int64_t ClampTruncate(double x, double lo, double hi);

} // namespace audiofiles
