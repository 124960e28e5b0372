#include <emmintrin.h>

#include <cstring>

#include "synth/chip/EffectDsp.h"
#include "synth/chip/SpatialShared.h"

// Vector forms of the variation group 2 processors and of their mono input. Every sample sees
// the same operations in the same order as in the plain forms, so the results are equal. The
// recursive first- and second-order sections run in two passes: the part that reads only the
// input four samples at once, then the recursion sample by sample.
namespace synth {

namespace {

// Registers the early-reflection network writes, and every register it touches.
constexpr int kReflectionWrites[] = {42, 44, 45, 62, 61, 46, 52};
constexpr int kReflectionRegisters[] = {36, 40, 37, 53, 54, 55, 56, 57, 58, 59, 38, 39, 47,
                                        48, 49, 50, 60, 51, 41, 43, 42, 44, 45, 62, 61, 46, 52};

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

// Four consecutive samples of a delay memory whose write index moves down one a sample: M[d]
// of samples n to n + 3 sit at descending addresses, so lane 0 holds sample n + 3 and lane 3
// sample n. The four floats after the memory's end mirror its first four, so that a four-wide
// access that wraps stays contiguous.
struct QuadLine {
  __m128 Read(int32_t d) const { return _mm_loadu_ps(data + Base(d)); }
  void Write(int32_t d, __m128 v) {
    const uint32_t base = Base(d);
    _mm_storeu_ps(data + base, v);
    if (base > mask - 3) std::memcpy(data, data + mask + 1, sizeof(float) * (base + 3 - mask));
    if (base > mask - 3 || base < 4) std::memcpy(data + mask + 1, data, sizeof(float) * 4);
  }
  uint32_t Base(int32_t d) const { return (w - 3 + static_cast<uint32_t>(d)) & mask; }

  float* data;
  uint32_t mask;
  uint32_t w;
};

__m128 Reversed(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3)); }

__m128 MulAdd(__m128 acc, float c, __m128 x) { return _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(c), x)); }

}  // namespace

bool ReflectionsFitFourWide(const int32_t* d, uint32_t mask) {
  for (int a : kReflectionWrites) {
    for (int b : kReflectionRegisters) {
      const uint32_t gap = static_cast<uint32_t>(d[b] - d[a]) & mask;
      if ((gap >= 1 && gap <= 3) || gap >= mask - 2) return false;
    }
  }
  return true;
}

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

void EffectDsp::EarlyReflectionsVector(const float* mono) {
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  const float* c = m_params.c;
  const int32_t* d = m_params.d;
  FirstOrder& damping = m_variation.sections[2];
  DelayLine& line = m_line[2];
  QuadLine m{line.data, line.mask, line.w};
  // The plain form may have run the last block: bring the mirror of the first four floats up
  // to date.
  std::memcpy(line.data + line.mask + 1, line.data, sizeof(float) * 4);
  alignas(16) float outL[kBlockFrames];
  alignas(16) float outR[kBlockFrames];
  for (int i = 0; i < kBlockFrames; i += 4) {
    const __m128 x = Reversed(_mm_load_ps(mono + i));
    const __m128 a1 = m.Read(d[36]);
    const __m128 v1 = MulAdd(x, c[123], a1);
    m.Write(d[42], v1);
    const __m128 y1 = MulAdd(a1, c[124], v1);
    const __m128 a2 = m.Read(d[40]);
    const __m128 v2 = MulAdd(y1, c[126], a2);
    m.Write(d[44], v2);
    const __m128 y2 = MulAdd(a2, c[127], v2);
    // The damped line's low-pass runs sample by sample (lane 3 is the earliest sample).
    alignas(16) float tap[4];
    _mm_store_ps(tap, m.Read(d[37]));
    for (int k = 3; k >= 0; --k) tap[k] = damping.Run(tap[k], c[120], c[119], c[121]);
    const __m128 damped = _mm_load_ps(tap);
    m.Write(d[45], MulAdd(MulAdd(_mm_mul_ps(_mm_set1_ps(c[129]), y2), c[130], x), c[134], damped));
    __m128 sumL = _mm_setzero_ps();
    __m128 sumR = _mm_setzero_ps();
    for (int k = 0; k < 7; ++k) {
      sumL = MulAdd(sumL, c[180 + k], m.Read(d[kReflectionLeftTaps[k]]));
      sumR = MulAdd(sumR, c[153 + k], m.Read(d[kReflectionRightTaps[k]]));
    }
    const __m128 inL = MulAdd(sumL, c[187], m.Read(d[60]));
    m.Write(d[62], inL);
    const __m128 inR = MulAdd(sumR, c[160], m.Read(d[51]));
    m.Write(d[61], inR);
    const __m128 apL = m.Read(d[41]);
    m.Write(d[46], MulAdd(_mm_mul_ps(_mm_set1_ps(c[136]), apL), c[137], inL));
    _mm_store_ps(outL + i, Reversed(MulAdd(_mm_mul_ps(_mm_set1_ps(c[139]), apL), c[140], inL)));
    const __m128 apR = m.Read(d[43]);
    m.Write(d[52], MulAdd(_mm_mul_ps(_mm_set1_ps(c[142]), apR), c[143], inR));
    _mm_store_ps(outR + i, Reversed(MulAdd(_mm_mul_ps(_mm_set1_ps(c[151]), apR), c[152], inR)));
    m.w = (m.w - 4) & m.mask;
  }
  line.w = m.w;
  AddToKept(left, c[175], outL, m_mix + kRunKeptLeft);
  AddToKept(right, c[178], outR, m_mix + kRunKeptRight);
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
