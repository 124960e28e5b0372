#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "synth/chip/EffectDsp.h"
#include "synth/chip/FilterPasses.h"
#include "synth/chip/QuadSteps.h"

// The group-2 variation processors: early reflections, distortion and filter chain, and the
// mono input that they share with the group-3 networks. All of them work on a mono mix of the
// two inputs and add kept dry copies (runs 8 and 9) at the end. Each is written once for both
// forms: the early-reflection network as a body for single samples and four-sample steps,
// the distortion's stages for one or four samples, the filter sections and mixes as block
// passes (FilterPasses.h).
namespace synth {

namespace {

// Registers of the early-reflection network's left and right tap sums (coefficients 180 to
// 186 and 153 to 159 in this order).
constexpr int kReflectionLeftTaps[7] = {53, 54, 55, 56, 57, 58, 59};
constexpr int kReflectionRightTaps[7] = {37, 38, 39, 47, 48, 49, 50};

// Limits a distortion stage: asymmetric, as a 2^18 two's-complement range is; on one sample
// or four.
float LimitStage(float x) { return std::clamp(x, -131072.0f, 131071.0f); }
Quad LimitStage(Quad x) {
  return {_mm_min_ps(_mm_max_ps(x.v, _mm_set1_ps(-131072.0f)), _mm_set1_ps(131071.0f))};
}

// The distortion's six gain-and-limit stages and their weighted sum.
template <class T>
T ShapeStages(T x, const float* c) {
  const T s1 = LimitStage(c[118] * x);
  const T s2 = LimitStage(c[131] * s1);
  const T s3 = LimitStage(c[135] * s2);
  const T s4 = LimitStage(c[138] * s3);
  const T s5 = LimitStage(c[141] * s4);
  const T s6 = LimitStage(c[144] * s5);
  return c[161] * (c[145] * s1 + c[146] * s2 + c[147] * s3 + c[148] * s4 + c[149] * s5 +
                   c[150] * s6);
}

// The early reflections' damped line: a first-order low-pass on one sample, or on the four
// samples of a step in turn (lane 3 is the step's first sample).
float DampedTap(FirstOrder& s, float x, const float* c) { return s.Run(x, c[120], c[119], c[121]); }
Quad DampedTap(FirstOrder& s, Quad x, const float* c) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, x.v);
  for (int k = 3; k >= 0; --k) lanes[k] = s.Run(lanes[k], c[120], c[119], c[121]);
  return {_mm_load_ps(lanes)};
}
ProbeValue DampedTap(FirstOrder&, ProbeValue, const float*) { return {}; }

}  // namespace

void EffectDsp::VariationMonoInput(float* mono, int slotLeft, int slotRight, int dryLeft,
                                   int dryRight) {
  const float* c = m_params.c;
  SplitMono(m_mix + kRunVariationLeft, m_mix + kRunVariationRight, c[dryLeft], c[dryRight],
            c[slotLeft], c[slotRight], m_mix + kRunKeptLeft, m_mix + kRunKeptRight, mono,
            m_vector);
  // Both groups condition with a high-pass (112, 111, 113) and a low-pass (115, 114, 116).
  FirstOrder* sec = m_variation.sections;
  FirstOrderPass(mono, c[112], c[111], c[113], sec[0], m_vector);
  FirstOrderPass(mono, c[115], c[114], c[116], sec[1], m_vector);
}

void EffectDsp::RunEarlyReflections() {
  alignas(16) float mono[kBlockFrames];
  alignas(16) float outRight[kBlockFrames];
  VariationMonoInput(mono, 109, 110, 173, 177);
  const float* c = m_params.c;
  const int32_t* d = m_params.d;
  FirstOrder& damping = m_variation.sections[2];
  // The network's one input is the mono signal; its two output lines replace `mono` and fill
  // `outRight`.
  const auto network = [c, d, &damping](auto& m, auto x, auto, auto& outL, auto& outR) {
    // Diffusion: two all-passes, then the tap line's input with the damped feedback.
    const auto a1 = Tap(m, d[36]);
    const auto v1 = x + c[123] * a1;
    Put(m, d[42], v1);
    const auto y1 = a1 + c[124] * v1;
    const auto a2 = Tap(m, d[40]);
    const auto v2 = y1 + c[126] * a2;
    Put(m, d[44], v2);
    const auto y2 = a2 + c[127] * v2;
    const auto damped = DampedTap(damping, Tap(m, d[37]), c);
    Put(m, d[45], c[129] * y2 + c[130] * x + c[134] * damped);
    auto sumL = c[180] * Tap(m, d[kReflectionLeftTaps[0]]);
    auto sumR = c[153] * Tap(m, d[kReflectionRightTaps[0]]);
    for (int k = 1; k < 7; ++k) {
      sumL = sumL + c[180 + k] * Tap(m, d[kReflectionLeftTaps[k]]);
      sumR = sumR + c[153 + k] * Tap(m, d[kReflectionRightTaps[k]]);
    }
    // Each output line: the tap sum with its feedback tap, written back, through an all-pass.
    const auto inL = sumL + c[187] * Tap(m, d[60]);
    Put(m, d[62], inL);
    const auto inR = sumR + c[160] * Tap(m, d[51]);
    Put(m, d[61], inR);
    const auto apL = Tap(m, d[41]);
    Put(m, d[46], c[136] * apL + c[137] * inL);
    outL = c[139] * apL + c[140] * inL;
    const auto apR = Tap(m, d[43]);
    Put(m, d[52], c[142] * apR + c[143] * inR);
    outR = c[151] * apR + c[152] * inR;
  };
  std::memcpy(outRight, mono, sizeof mono);
  RunQuadSteps(m_line[2], m_vector, mono, outRight, [] {}, network, true);
  AddToKept(m_mix + kRunVariationLeft, c[175], mono, m_mix + kRunKeptLeft, m_vector);
  AddToKept(m_mix + kRunVariationRight, c[178], outRight, m_mix + kRunKeptRight, m_vector);
}

void EffectDsp::RunDistortion(bool shape) {
  alignas(16) float mono[kBlockFrames];
  VariationMonoInput(mono, 109, 110, 173, 177);
  const float* c = m_params.c;
  if (shape && m_vector) {
    for (int i = 0; i < kBlockFrames; i += 4) {
      _mm_store_ps(mono + i, ShapeStages(Quad{_mm_load_ps(mono + i)}, c).v);
    }
  } else if (shape) {
    for (int i = 0; i < kBlockFrames; ++i) mono[i] = ShapeStages(mono[i], c);
  }
  VariationState& s = m_variation;
  FirstOrderPass(mono, c[163], c[162], c[164], s.sections[3], m_vector);
  const float second[5] = {c[169], c[168], c[167], c[166], c[165]};
  SecondOrderPass(mono, second, s.x1, s.x2, s.y1, s.y2, m_vector);
  FirstOrderPass(mono, c[171], c[170], c[172], s.sections[4], m_vector);
  AddToKept(m_mix + kRunVariationLeft, c[176], mono, m_mix + kRunKeptLeft, m_vector);
  AddToKept(m_mix + kRunVariationRight, c[179], mono, m_mix + kRunKeptRight, m_vector);
}

}  // namespace synth
