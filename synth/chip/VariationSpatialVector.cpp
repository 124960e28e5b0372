#include <emmintrin.h>

#include <cstring>

#include "synth/chip/EffectDsp.h"

// Vector forms of the distortion, the filter chain and their mono input (the early reflections
// run both forms from one network description in VariationSpatial.cpp). Every sample sees
// the same operations in the same order as in the plain forms, so the results are equal. The
// recursive first- and second-order sections run in two passes: the part that reads only the
// input four samples at once, then the recursion sample by sample.
namespace synth {

namespace {

// A first-order section g = k1 * x + k2 * x1 + k3 * g1 over the block, in place.
void FirstOrderBlock(float* io, float k1, float k2, float k3, FirstOrder& state) {
  alignas(16) float in[kBlockFrames + 4];
  in[3] = state.x1;
  std::memcpy(in + 4, io, sizeof(float) * kBlockFrames);
  const __m128 a = _mm_set1_ps(k1);
  const __m128 b = _mm_set1_ps(k2);
  for (int i = 0; i < kBlockFrames; i += 4) {
    const __m128 x = _mm_load_ps(in + 4 + i);
    const __m128 x1 = _mm_loadu_ps(in + 3 + i);
    _mm_store_ps(io + i, _mm_add_ps(_mm_mul_ps(a, x), _mm_mul_ps(b, x1)));
  }
  float y = state.y1;
  for (int i = 0; i < kBlockFrames; ++i) {
    y = io[i] + k3 * y;
    io[i] = y;
  }
  state.x1 = in[kBlockFrames + 3];
  state.y1 = y;
}

// The distortion's second-order section b = c169 a + c168 a1 + c167 a2 + c166 b1 + c165 b2.
void SecondOrderBlock(float* io, const float* c, float& x1, float& x2, float& y1, float& y2) {
  alignas(16) float in[kBlockFrames + 4];
  in[2] = x2;
  in[3] = x1;
  std::memcpy(in + 4, io, sizeof(float) * kBlockFrames);
  const __m128 b0 = _mm_set1_ps(c[169]);
  const __m128 b1 = _mm_set1_ps(c[168]);
  const __m128 b2 = _mm_set1_ps(c[167]);
  for (int i = 0; i < kBlockFrames; i += 4) {
    const __m128 u = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b0, _mm_load_ps(in + 4 + i)),
                                           _mm_mul_ps(b1, _mm_loadu_ps(in + 3 + i))),
                                _mm_mul_ps(b2, _mm_loadu_ps(in + 2 + i)));
    _mm_store_ps(io + i, u);
  }
  const float a1 = c[166];
  const float a2 = c[165];
  for (int i = 0; i < kBlockFrames; ++i) {
    const float b = io[i] + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = b;
    io[i] = b;
  }
  x1 = in[kBlockFrames + 3];
  x2 = in[kBlockFrames + 2];
}

// out = gain * x + kept, four samples at once.
void AddToKept(float* out, float gain, const float* x, const float* kept) {
  const __m128 g = _mm_set1_ps(gain);
  for (int i = 0; i < kBlockFrames; i += 4) {
    _mm_store_ps(out + i, _mm_add_ps(_mm_mul_ps(g, _mm_load_ps(x + i)), _mm_load_ps(kept + i)));
  }
}

__m128 MulAdd(__m128 acc, float c, __m128 x) { return _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(c), x)); }

}  // namespace

void EffectDsp::MonoInputVector(float* mono, int slotLeft, int slotRight, int dryLeft,
                                int dryRight) {
  const float* left = m_mix + kRunVariationLeft;
  const float* right = m_mix + kRunVariationRight;
  float* keptLeft = m_mix + kRunKeptLeft;
  float* keptRight = m_mix + kRunKeptRight;
  const float* c = m_params.c;
  const __m128 dl = _mm_set1_ps(c[dryLeft]);
  const __m128 dr = _mm_set1_ps(c[dryRight]);
  const __m128 ml = _mm_set1_ps(c[slotLeft]);
  const __m128 mr = _mm_set1_ps(c[slotRight]);
  for (int i = 0; i < kBlockFrames; i += 4) {
    const __m128 l = _mm_load_ps(left + i);
    const __m128 r = _mm_load_ps(right + i);
    _mm_store_ps(keptLeft + i, _mm_mul_ps(dl, l));
    _mm_store_ps(keptRight + i, _mm_mul_ps(dr, r));
    _mm_store_ps(mono + i, _mm_add_ps(_mm_mul_ps(ml, l), _mm_mul_ps(mr, r)));
  }
  FirstOrder* sec = m_variation.sections;
  FirstOrderBlock(mono, c[112], c[111], c[113], sec[0]);
  FirstOrderBlock(mono, c[115], c[114], c[116], sec[1]);
}

void EffectDsp::DistortionVector(bool shape, float* mono) {
  const float* c = m_params.c;
  if (shape) {
    const __m128 lo = _mm_set1_ps(-131072.0f);
    const __m128 hi = _mm_set1_ps(131071.0f);
    const auto stage = [lo, hi](float gain, __m128 x) {
      return _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_set1_ps(gain), x), lo), hi);
    };
    for (int i = 0; i < kBlockFrames; i += 4) {
      const __m128 s1 = stage(c[118], _mm_load_ps(mono + i));
      const __m128 s2 = stage(c[131], s1);
      const __m128 s3 = stage(c[135], s2);
      const __m128 s4 = stage(c[138], s3);
      const __m128 s5 = stage(c[141], s4);
      const __m128 s6 = stage(c[144], s5);
      __m128 sum = _mm_mul_ps(_mm_set1_ps(c[145]), s1);
      sum = MulAdd(sum, c[146], s2);
      sum = MulAdd(sum, c[147], s3);
      sum = MulAdd(sum, c[148], s4);
      sum = MulAdd(sum, c[149], s5);
      sum = MulAdd(sum, c[150], s6);
      _mm_store_ps(mono + i, _mm_mul_ps(_mm_set1_ps(c[161]), sum));
    }
  }
  VariationState& s = m_variation;
  FirstOrderBlock(mono, c[163], c[162], c[164], s.sections[3]);
  SecondOrderBlock(mono, c, s.x1, s.x2, s.y1, s.y2);
  FirstOrderBlock(mono, c[171], c[170], c[172], s.sections[4]);
  AddToKept(m_mix + kRunVariationLeft, c[176], mono, m_mix + kRunKeptLeft);
  AddToKept(m_mix + kRunVariationRight, c[179], mono, m_mix + kRunKeptRight);
}

}  // namespace synth
