/*
 * Converts sample blocks between float and 16-bit and between mono and interleaved stereo, in
 * place or to and from separate sides. The in-place loops depend on their direction: those that
 * shrink the data run forward and those that grow it run backward, so no sample is overwritten
 * before it is read. ConvertLayoutInPlace chains both kinds of step.
 */
#include "mixengine/SampleConvert.h"

#include <cmath>

namespace mixengine {

std::int16_t FloatTo16(float x) {
  const float v = x * 32768.0f;
  // The limits come before the cast because casting an out-of-range float to an integer is
  // undefined. 1.0 scales to 32768 and is held at 32767, while -1.0 gives -32768.
  if (!(v > -32768.0f)) return -32768;  // also catches NaN
  if (v >= 32767.0f) return 32767;
  return static_cast<std::int16_t>(std::trunc(v));
}

namespace {
constexpr float kFrom16 = 1.0f / 32768.0f;
}

void ConvertInPlace(void* data, int frames, Layout from, Layout to) {
  if (Is16Bit(from) == Is16Bit(to)) return;
  // Counts single samples, not frames. Only `from` decides the channels; `to` contributes just its
  // sample kind.
  const int count = frames * (IsStereo(from) ? 2 : 1);
  if (Is16Bit(to)) {
    // Forward: each 16-bit write lands at or before the float it came from.
    auto* f = static_cast<float*>(data);
    auto* s = static_cast<std::int16_t*>(data);
    for (int i = 0; i < count; ++i) s[i] = FloatTo16(f[i]);
  } else {
    // Backward: each float write lands at or after the 16-bit sample it came from.
    auto* s = static_cast<std::int16_t*>(data);
    auto* f = static_cast<float*>(data);
    for (int i = count - 1; i >= 0; --i) f[i] = s[i] * kFrom16;
  }
}

void Interleave(const float* left, const float* right, int frames, Layout layout, void* data) {
  const bool stereo = IsStereo(layout);
  if (Is16Bit(layout)) {
    auto* s = static_cast<std::int16_t*>(data);
    for (int i = 0; i < frames; ++i) {
      if (stereo) {
        s[2 * i] = left ? FloatTo16(left[i]) : 0;
        s[2 * i + 1] = right ? FloatTo16(right[i]) : 0;
      } else {
        s[i] = left ? FloatTo16(left[i]) : 0;
      }
    }
    return;
  }
  auto* f = static_cast<float*>(data);
  for (int i = 0; i < frames; ++i) {
    if (stereo) {
      f[2 * i] = left ? left[i] : 0.0f;
      f[2 * i + 1] = right ? right[i] : 0.0f;
    } else {
      f[i] = left ? left[i] : 0.0f;
    }
  }
}

void Deinterleave(const void* data, int frames, Layout layout, float* left, float* right) {
  const bool stereo = IsStereo(layout);
  for (int i = 0; i < frames; ++i) {
    float l;
    float r;
    if (Is16Bit(layout)) {
      const auto* s = static_cast<const std::int16_t*>(data);
      l = s[stereo ? 2 * i : i] * kFrom16;
      r = stereo ? s[2 * i + 1] * kFrom16 : l;
    } else {
      const auto* f = static_cast<const float*>(data);
      l = f[stereo ? 2 * i : i];
      r = stereo ? f[2 * i + 1] : l;
    }
    if (left) left[i] = l;
    if (right) right[i] = r;
  }
}

} // namespace mixengine

namespace mixengine {
namespace {
template <class T>
void ChangeChannels(T* s, int frames, bool toStereo) {
  if (toStereo) {
    // Frame i fills slots 2i and 2i + 1, which lie at or past slot i, so the mono samples still to
    // be read, all below i, stay intact.
    for (int i = frames - 1; i >= 0; --i) s[2 * i] = s[2 * i + 1] = s[i];
  } else {
    // The 16-bit sum is formed in int, so 30000 + 30000 does not overflow and gives 30000. Halving
    // it truncates toward zero: a sum of -3 becomes -1.
    for (int i = 0; i < frames; ++i) s[i] = static_cast<T>((s[2 * i] + s[2 * i + 1]) / 2);
  }
}
} // namespace

void ConvertLayoutInPlace(void* data, int frames, Layout from, Layout to) {
  if (from == to) return;
  // The halfway layout has the source's channels and the target's sample kind: Mono16 to
  // StereoFloat passes through MonoFloat.
  const Layout sameChannels = MakeLayout(IsStereo(from), Is16Bit(to));
  ConvertInPlace(data, frames, from, sameChannels);
  if (IsStereo(from) == IsStereo(to)) return;
  if (Is16Bit(to)) {
    ChangeChannels(static_cast<std::int16_t*>(data), frames, IsStereo(to));
  } else {
    ChangeChannels(static_cast<float*>(data), frames, IsStereo(to));
  }
}
} // namespace mixengine
