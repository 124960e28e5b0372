/*
 * Translates blocks of samples between a driver's raw buffers and floats, choosing one loop per
 * sample type. Both directions share the same type switch, with ContainerScale covering the
 * narrower 32-bit containers in the default branch, so a new type has to be added to
 * AsioTypeConverts, AsioToFloat and FloatToAsio alike. The functions keep no state and rely on the
 * caller for buffers that hold the given number of frames.
 */
#include "core/audio/AsioSampleConvert.h"

#include "platform/audio/AsioDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace core::audio {

namespace {

using namespace ::audio;

// The scale of a 32-bit container holding fewer significant bits (types 24 to 27).
double ContainerScale(long type) {
  // The scale is 2 to the power of the significant bits less one, so 16 bits give 32768. Zero
  // marks a type that is not such a container, and callers test for it before dividing.
  switch (type) {
    case ASIOSTInt32LSB16: return 32768.0;
    case ASIOSTInt32LSB18: return 131072.0;
    case ASIOSTInt32LSB20: return 524288.0;
    case ASIOSTInt32LSB24: return 8388608.0;
    default: return 0;
  }
}

// Copying bytes avoids alignment and aliasing trouble when a sample is read from a byte pointer;
// Store does the same for writing.
template <class T>
T Load(const std::uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

template <class T>
void Store(std::uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof(T));
}

// Scales, truncates toward zero and clips to [low, high].
std::int64_t ToInteger(float sample, double scale, double low, double high) {
  // Clipping happens in double, before the cast, because converting an out-of-range floating value
  // to an integer is undefined. Double also holds 2147483647 exactly, which float cannot. With the
  // 16-bit scale, 1.0 becomes 32768 and is clipped to 32767, while -1.0 reaches -32768.
  return static_cast<std::int64_t>(std::clamp(std::trunc(static_cast<double>(sample) * scale), low, high));
}

} // namespace

bool AsioTypeConverts(long type) {
  return type == ASIOSTInt16LSB || type == ASIOSTInt24LSB || type == ASIOSTInt32LSB ||
         type == ASIOSTFloat32LSB || type == ASIOSTFloat64LSB || ContainerScale(type) != 0;
}

void AsioToFloat(long type, const void* samples, float* out, int frames) {
  const auto* in = static_cast<const std::uint8_t*>(samples);
  switch (type) {
    case ASIOSTInt16LSB:
      for (int i = 0; i < frames; ++i) out[i] = static_cast<float>(Load<std::int16_t>(in + 2 * i) * (1.0 / 32768));
      return;
    case ASIOSTInt24LSB:
      for (int i = 0; i < frames; ++i) {
        const std::uint8_t* at = in + 3 * i;
        // The three bytes into the top of a 32-bit word, then an arithmetic shift back.
        const auto word = static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) << 8 |
                                                    static_cast<std::uint32_t>(at[1]) << 16 |
                                                    static_cast<std::uint32_t>(at[2]) << 24);
        // The shift brings the sign down from the top byte: bytes FF FF FF form -256, which
        // becomes -1, and 00 00 80 gives -8388608, or -1.0.
        out[i] = static_cast<float>((word >> 8) * (1.0 / 8388608));
      }
      return;
    case ASIOSTInt32LSB:
      for (int i = 0; i < frames; ++i) out[i] = static_cast<float>(Load<std::int32_t>(in + 4 * i) * (1.0 / 2147483648.0));
      return;
    case ASIOSTFloat32LSB:
      std::memcpy(out, in, static_cast<std::size_t>(frames) * 4);
      return;
    case ASIOSTFloat64LSB:
      for (int i = 0; i < frames; ++i) out[i] = static_cast<float>(Load<double>(in + 8 * i));
      return;
    default:
      // The sample sits in the low bits of its container, already sign-extended, so one division
      // is enough. For an unknown type the output block keeps its old contents.
      if (const double scale = ContainerScale(type); scale != 0)
        for (int i = 0; i < frames; ++i) out[i] = static_cast<float>(Load<std::int32_t>(in + 4 * i) / scale);
      return;
  }
}

void FloatToAsio(long type, const float* in, void* samples, int frames) {
  auto* out = static_cast<std::uint8_t*>(samples);
  switch (type) {
    case ASIOSTInt16LSB:
      for (int i = 0; i < frames; ++i)
        Store(out + 2 * i, static_cast<std::int16_t>(ToInteger(in[i], 32768.0, -32768.0, 32767.0)));
      return;
    case ASIOSTInt24LSB:
      for (int i = 0; i < frames; ++i) {
        // Clipped like the other integer types, so a sample past full scale cannot wrap to
        // the opposite sign.
        const auto value = static_cast<std::uint32_t>(ToInteger(in[i], 8388607.49999, -8388608.0, 8388607.0));
        out[3 * i] = static_cast<std::uint8_t>(value);
        out[3 * i + 1] = static_cast<std::uint8_t>(value >> 8);
        out[3 * i + 2] = static_cast<std::uint8_t>(value >> 16);
      }
      return;
    case ASIOSTInt32LSB:
      for (int i = 0; i < frames; ++i)
        Store(out + 4 * i, static_cast<std::int32_t>(ToInteger(in[i], 2147483648.0, -2147483648.0, 2147483647.0)));
      return;
    case ASIOSTFloat32LSB:
      std::memcpy(out, in, static_cast<std::size_t>(frames) * 4);
      return;
    case ASIOSTFloat64LSB:
      for (int i = 0; i < frames; ++i) Store(out + 8 * i, static_cast<double>(in[i]));
      return;
    default:
      if (const double scale = ContainerScale(type); scale != 0)
        for (int i = 0; i < frames; ++i)
          Store(out + 4 * i, static_cast<std::int32_t>(ToInteger(in[i], scale, -scale, scale - 1)));
      return;
  }
}

} // namespace core::audio
