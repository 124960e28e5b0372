/*
 * Converts between stored samples and 32-bit floats with two loops: Widen expands a buffer in
 * place through SampleToFloat, and Narrow scales floats through ClampTruncate into an output
 * buffer. ConvertToFloat and ConvertFromFloat pick the converter by the format's bits and look at
 * its tag just for 32 bits. No state is kept between calls, and the caller provides room for
 * channels x frames samples.
 */
#include "audiofiles/SampleCodec.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace audiofiles {

std::int64_t ClampTruncate(double x, double lo, double hi) {
  // NaN compares false with both bounds and would pass the clamps unchanged, and casting it to an
  // integer is undefined.
  if (std::isnan(x)) return 0;
  if (x < lo) x = lo;
  if (x > hi) x = hi;
  return static_cast<std::int64_t>(x);
}

namespace {

// Converts backwards so that a sample is read before its wider float overwrites it.
template <int kBytes, class Decode>
void Widen(std::size_t samples, void* buffer, Decode decode) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  // With 16 bits, the float of sample 0 covers bytes 0-3 and so sample 1 at bytes 2-3, which must
  // have been read by then.
  for (std::size_t i = samples; i-- > 0;) {
    const float v = decode(bytes + i * kBytes);
    std::memcpy(bytes + i * 4, &v, 4);
  }
}

template <int kBytes, class Encode>
void Narrow(void* output, const float* floats, std::size_t samples, Encode encode) {
  auto* out = static_cast<std::uint8_t*>(output);
  for (std::size_t i = 0; i < samples; ++i) encode(out + i * kBytes, floats[i]);
}

std::size_t Samples(int channels, std::size_t frames) { return static_cast<std::size_t>(channels) * frames; }

} // namespace

bool ConvertPcm8ToFloat(int channels, std::size_t frames, void* buffer) {
  Widen<1>(Samples(channels, frames), buffer, [](const std::uint8_t* s) { return SampleToFloat(s, 8, false); });
  return true;
}
bool ConvertPcm16ToFloat(int channels, std::size_t frames, void* buffer) {
  Widen<2>(Samples(channels, frames), buffer, [](const std::uint8_t* s) { return SampleToFloat(s, 16, false); });
  return true;
}
bool ConvertPcm24ToFloat(int channels, std::size_t frames, void* buffer) {
  Widen<3>(Samples(channels, frames), buffer, [](const std::uint8_t* s) { return SampleToFloat(s, 24, false); });
  return true;
}
bool ConvertPcm32ToFloat(int channels, std::size_t frames, void* buffer) {
  // Same width: every sample in place from the start.
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  for (std::size_t i = 0, n = Samples(channels, frames); i < n; ++i) {
    const float v = SampleToFloat(bytes + i * 4, 32, false);
    std::memcpy(bytes + i * 4, &v, 4);
  }
  return true;
}

bool ConvertToFloat(const WaveFormat& f, std::size_t frames, void* buffer) {
  switch (f.bitsPerSample) {
    case 8: return ConvertPcm8ToFloat(f.channels, frames, buffer);
    case 16: return ConvertPcm16ToFloat(f.channels, frames, buffer);
    case 24: return ConvertPcm24ToFloat(f.channels, frames, buffer);
    // Float samples already have the target form, so the test short-circuits to true and the
    // buffer is left untouched.
    case 32: return f.formatTag == kWaveFormatFloat || ConvertPcm32ToFloat(f.channels, frames, buffer);
    default: return false;
  }
}

void ConvertFloatToPcm8(void* output, const float* floats, std::size_t frames, int channels) {
  Narrow<1>(output, floats, Samples(channels, frames), [](std::uint8_t* o, float v) {
    // -1.0 gives 0, 0.0 gives 128, and 1.0 gives 256, which the clamp lowers to 255.
    o[0] = static_cast<std::uint8_t>(ClampTruncate(double{v} * 128.0 + 128.0, 0, 255));
  });
}
void ConvertFloatToPcm16(void* output, const float* floats, std::size_t frames, int channels) {
  Narrow<2>(output, floats, Samples(channels, frames), [](std::uint8_t* o, float v) {
    // -1.0 reaches -32768 exactly, while 1.0 gives 32768 and is clamped to 32767.
    PutLe16(o, static_cast<std::uint16_t>(ClampTruncate(double{v} * 32768.0, -32768, 32767)));
  });
}
void ConvertFloatToPcm24(void* output, const float* floats, std::size_t frames, int channels) {
  Narrow<3>(output, floats, Samples(channels, frames), [](std::uint8_t* o, float v) {
    // 1.0 truncates to 8388607 without the clamp and -1.0 to -8388607; -8388608 needs an input
    // slightly below -1.0.
    Write24(o, static_cast<std::int32_t>(ClampTruncate(double{v} * 8388607.49999, -8388608, 8388607)));
  });
}
void ConvertFloatToPcm32(void* output, const float* floats, std::size_t frames, int channels) {
  Narrow<4>(output, floats, Samples(channels, frames), [](std::uint8_t* o, float v) {
    // The product is formed in double because a float's 24-bit significand cannot hold 2147483647.
    // The cast to unsigned keeps the two's complement bits, so -1 is stored as 0xFFFFFFFF.
    PutLe32(o, static_cast<std::uint32_t>(
                   ClampTruncate(double{v} * 2147483647.49999, -2147483648.0, 2147483647.0)));
  });
}

bool ConvertFromFloat(const WaveFormat& f, void* output, const float* floats, std::size_t frames) {
  switch (f.bitsPerSample) {
    case 8: ConvertFloatToPcm8(output, floats, frames, f.channels); return true;
    case 16: ConvertFloatToPcm16(output, floats, frames, f.channels); return true;
    case 24: ConvertFloatToPcm24(output, floats, frames, f.channels); return true;
    case 32:
      if (f.formatTag == kWaveFormatFloat)
        std::memcpy(output, floats, Samples(f.channels, frames) * 4);
      else
        ConvertFloatToPcm32(output, floats, frames, f.channels);
      return true;
    default: return false;
  }
}

} // namespace audiofiles
