#pragma once
// Conversions between the engine's float samples and the layouts insert effects take:
// mono or interleaved stereo, float or 16-bit. Float to 16-bit multiplies by 32768, clamps to
// -32768..32767 and truncates toward zero; 16-bit to float multiplies by 1/32768.
// [audio thread; no allocation]
#include <cstdint>

namespace mixengine {

/// Sample layouts: bit 0 16-bit, bit 1 interleaved stereo.
enum class Layout : int { MonoFloat = 0, Mono16 = 1, StereoFloat = 2, Stereo16 = 3 };

inline bool Is16Bit(Layout l) { return (static_cast<int>(l) & 1) != 0; }
inline bool IsStereo(Layout l) { return (static_cast<int>(l) & 2) != 0; }
inline Layout MakeLayout(bool stereo, bool bits16) {
  return static_cast<Layout>((stereo ? 2 : 0) | (bits16 ? 1 : 0));
}

/// One float sample as 16 bits.
std::int16_t FloatTo16(float x);

/// Converts `frames` frames in place in `data` (sized for the larger layout) from one sample
/// kind to the other; the channel count stays.
void ConvertInPlace(void* data, int frames, Layout from, Layout to);

/// Interleaves two float sides (null: silence) into `data` in `layout` (mono layouts take
/// the left side only).
void Interleave(const float* left, const float* right, int frames, Layout layout, void* data);
/// Splits `data` in `layout` into float sides (null: dropped); a mono layout feeds both.
void Deinterleave(const void* data, int frames, Layout layout, float* left, float* right);

} // namespace mixengine

namespace mixengine {
/// Converts `frames` frames in place between any two layouts: the sample kind first, then the
/// channels (mono is duplicated to both sides; stereo becomes the mean of its sides). `data`
/// must hold the larger of the two layouts.
void ConvertLayoutInPlace(void* data, int frames, Layout from, Layout to);
} // namespace mixengine
