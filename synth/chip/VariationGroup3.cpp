#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

#include "synth/chip/EffectDsp.h"
#include "synth/chip/NetworkLanes.h"

// The group-3 variation processors: the variation reverb, the swept resonant filter and the
// delay network, each in a one-sample and a four-wide (SSE2) form.
namespace synth {

namespace {

// The group-3 output: left = wet left x c[slotLeft] + kept dry left, right likewise.
void MixWetAndKept(float* mix, const float* c, int slotLeft, int slotRight, const float* wetLeft,
                   const float* wetRight) {
  float* left = mix + kRunVariationLeft;
  float* right = mix + kRunVariationRight;
  const float* keptLeft = mix + kRunKeptLeft;
  const float* keptRight = mix + kRunKeptRight;
  for (int i = 0; i < kBlockFrames; ++i) {
    left[i] = c[slotLeft] * wetLeft[i] + keptLeft[i];
    right[i] = c[slotRight] * wetRight[i] + keptRight[i];
  }
}

// A left/right pair of coefficients in lanes 0 and 1.
__m128 Pair(const float* c, int left, int right) { return _mm_setr_ps(c[left], c[right], 0, 0); }

// The delay network: two diffusion sections, one damped line and two single-tap output lines
// through output all-passes.
template <class Lanes>
void RunDelayLines(Lanes& m, float& tap, const float* mono, float* left, float* right) {
  using Value = typename Lanes::Value;
  static constexpr int kDiffusion1[4] = {118, 119, 120, 121};
  static constexpr int kDiffusion2[4] = {122, 123, 124, 125};
  static constexpr int kOutLeft[4] = {175, 176, 177, 178};
  static constexpr int kOutRight[4] = {161, 162, 163, 164};
  for (int i = 0; i < kBlockFrames; i += Lanes::kWidth) {
    Value g = AllPassStep(m, 37, 40, kDiffusion1, Lanes::In(mono + i));
    g = AllPassStep(m, 38, 41, kDiffusion2, g);
    m.Line(52, 56, 165, 166, 167, g, tap);
    Lanes::Out(left + i, AllPassStep(m, 55, 60, kOutLeft, m.K(143) * m.Load(43)));
    Lanes::Out(right + i, AllPassStep(m, 51, 54, kOutRight, m.K(156) * m.Load(47)));
    m.Advance();
  }
}

// The swept filter's sweep coefficient from the LFO's triangle: v = tri x c134 - c135,
// f = (v - whole(v) + 1) x 2^whole(v) x c191, limited to -1 .. +1. A negative whole part
// gives a coefficient below c191 (2^whole shrinks it further).
float SweepCoefficient(int32_t triangle, const float* c) {
  const float v = static_cast<float>(triangle) * c[134] - c[135];
  const float whole = std::floor(v);
  const int exponent = static_cast<int>(std::clamp(whole, -60.0f, 60.0f));
  return std::clamp((v - whole + 1.0f) * std::ldexp(1.0f, exponent) * c[191], -1.0f, 1.0f);
}

}  // namespace

void EffectDsp::RunVariationReverb() {
  alignas(16) float mono[kBlockFrames];
  alignas(16) float wetLeft[kBlockFrames];
  alignas(16) float wetRight[kBlockFrames];
  VariationMonoInput(mono, 109, 110, 185, 172);
  const auto network = m_vector ? RunReverbNetworkVector : RunReverbNetwork;
  network(kVariationReverbMap, m_params, m_line[2], m_variation.reverb, mono, wetLeft, wetRight);
  MixWetAndKept(m_mix, m_params.c, 187, 174, wetLeft, wetRight);
}

void EffectDsp::RunDelayNetwork() {
  alignas(16) float mono[kBlockFrames];
  alignas(16) float wetLeft[kBlockFrames];
  alignas(16) float wetRight[kBlockFrames];
  VariationMonoInput(mono, 109, 110, 185, 172);
  float& tap = m_variation.reverb.tap[0];
  if (m_vector) {
    VectorLanes lanes(m_params, m_line[2]);
    RunDelayLines(lanes, tap, mono, wetLeft, wetRight);
  } else {
    ScalarLanes lanes(m_params, m_line[2]);
    RunDelayLines(lanes, tap, mono, wetLeft, wetRight);
  }
  MixWetAndKept(m_mix, m_params.c, 187, 174, wetLeft, wetRight);
}

void EffectDsp::RunSweptFilter() {
  const float* left = m_mix + kRunVariationLeft;
  const float* right = m_mix + kRunVariationRight;
  float* keptLeft = m_mix + kRunKeptLeft;
  float* keptRight = m_mix + kRunKeptRight;
  const EffectParams& p = m_params;
  const float* c = p.c;
  for (int i = 0; i < kBlockFrames; ++i) {
    keptLeft[i] = c[185] * left[i];
    keptRight[i] = c[171] * right[i];
  }
  alignas(16) float wetLeft[kBlockFrames];
  alignas(16) float wetRight[kBlockFrames];
  if (m_vector) {
    SweptSectionsVector(wetLeft, wetRight);
  } else {
    VariationState& s = m_variation;
    static constexpr int kLeftSlots[6] = {112, 111, 113, 115, 114, 116};
    static constexpr int kRightSlots[6] = {129, 128, 130, 132, 131, 133};
    // Section slots per channel: the two feedback weights, the band weight and the low decay.
    static constexpr int kSection[2][4] = {{137, 138, 139, 141}, {150, 151, 152, 154}};
    float f = 0.0f;
    for (int i = 0; i < kBlockFrames; ++i) {
      if ((i & 3) == 0) {
        s.phase[0] = (s.phase[0] + p.ri[126]) & 0x7FFFFF;
        f = SweepCoefficient(Triangle23(s.phase[0]), c);
      }
      const float xl = s.left.Run(left[i], c, kLeftSlots);
      const float xr = s.right.Run(right[i], c, kRightSlots);
      const float in[2] = {c[136] * xl, c[149] * xr + c[148] * xl};
      float* wet[2] = {wetLeft, wetRight};
      for (int ch = 0; ch < 2; ++ch) {
        const int* k = kSection[ch];
        const float b = f * (c[k[0]] * s.s1[ch] + c[k[1]] * s.s2[ch] + in[ch]) + c[k[2]] * s.s1[ch];
        s.s1[ch] = b;
        s.s2[ch] = c[k[3]] * s.s2[ch] + f * s.s1[ch];
        wet[ch][i] = b;
      }
    }
  }
  MixWetAndKept(m_mix, c, 186, 173, wetLeft, wetRight);
}

// The vector form of the swept filter's sections runs the left and right channels side by side
// in lanes 0 and 1: the input sections and the resonant sections are recursive per sample, so
// the pair is what can share one instruction.
void EffectDsp::SweptSectionsVector(float* wetLeft, float* wetRight) {
  const float* left = m_mix + kRunVariationLeft;
  const float* right = m_mix + kRunVariationRight;
  const float* c = m_params.c;
  VariationState& s = m_variation;
  const __m128 k1 = Pair(c, 112, 129), k2 = Pair(c, 111, 128), k3 = Pair(c, 113, 130);
  const __m128 k4 = Pair(c, 115, 132), k5 = Pair(c, 114, 131), k6 = Pair(c, 116, 133);
  const __m128 mixOwn = Pair(c, 136, 149);
  const __m128 mixCross = _mm_setr_ps(0, c[148], 0, 0);
  const __m128 fb1 = Pair(c, 137, 150), fb2 = Pair(c, 138, 151);
  const __m128 band = Pair(c, 139, 152), decay = Pair(c, 141, 154);
  __m128 x1 = _mm_setr_ps(s.left.first.x1, s.right.first.x1, 0, 0);
  __m128 g1 = _mm_setr_ps(s.left.first.y1, s.right.first.y1, 0, 0);
  __m128 y1 = _mm_setr_ps(s.left.second.y1, s.right.second.y1, 0, 0);
  __m128 s1 = _mm_setr_ps(s.s1[0], s.s1[1], 0, 0);
  __m128 s2 = _mm_setr_ps(s.s2[0], s.s2[1], 0, 0);
  __m128 f = _mm_setzero_ps();
  for (int i = 0; i < kBlockFrames; ++i) {
    if ((i & 3) == 0) {
      s.phase[0] = (s.phase[0] + m_params.ri[126]) & 0x7FFFFF;
      f = _mm_set1_ps(SweepCoefficient(Triangle23(s.phase[0]), c));
    }
    const __m128 x = _mm_unpacklo_ps(_mm_load_ss(left + i), _mm_load_ss(right + i));
    const __m128 g = k1 * x + k2 * x1 + k3 * g1;
    const __m128 y = k4 * g + k5 * g1 + k6 * y1;
    x1 = x;
    g1 = g;
    y1 = y;
    const __m128 in = mixOwn * y + mixCross * _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 2, 0, 1));
    const __m128 b = f * (fb1 * s1 + fb2 * s2 + in) + band * s1;
    s1 = b;
    s2 = decay * s2 + f * s1;
    _mm_store_ss(wetLeft + i, b);
    _mm_store_ss(wetRight + i, _mm_shuffle_ps(b, b, _MM_SHUFFLE(1, 1, 1, 1)));
  }
  // Back into the per-channel state the plain form keeps (the second section's previous input
  // is the first section's previous output).
  alignas(16) float lanes[5][4];
  _mm_store_ps(lanes[0], x1);
  _mm_store_ps(lanes[1], g1);
  _mm_store_ps(lanes[2], y1);
  _mm_store_ps(lanes[3], s1);
  _mm_store_ps(lanes[4], s2);
  InputConditioning* channel[2] = {&s.left, &s.right};
  for (int ch = 0; ch < 2; ++ch) {
    channel[ch]->first.x1 = lanes[0][ch];
    channel[ch]->first.y1 = channel[ch]->second.x1 = lanes[1][ch];
    channel[ch]->second.y1 = lanes[2][ch];
    s.s1[ch] = lanes[3][ch];
    s.s2[ch] = lanes[4][ch];
  }
}

}  // namespace synth
