#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "synth/chip/EffectDsp.h"
#include "synth/chip/QuadSteps.h"

// The group-2 variation processors: early reflections, distortion and filter chain, and the
// mono input that they share with the group-3 networks. All of them work on a mono mix of the
// two inputs and add kept dry copies (runs 8 and 9) at the end. Their vector forms are in
// VariationSpatialVector.cpp.
namespace synth {

namespace {

// Registers of the early-reflection network's left and right tap sums (coefficients 180 to
// 186 and 153 to 159 in this order).
constexpr int kReflectionLeftTaps[7] = {53, 54, 55, 56, 57, 58, 59};
constexpr int kReflectionRightTaps[7] = {37, 38, 39, 47, 48, 49, 50};

// Limits a distortion stage: asymmetric, as a 2^18 two's-complement range is.
float LimitStage(float x) { return std::clamp(x, -131072.0f, 131071.0f); }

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
  if (m_vector) {
    MonoInputVector(mono, slotLeft, slotRight, dryLeft, dryRight);
    return;
  }
  const float* left = m_mix + kRunVariationLeft;
  const float* right = m_mix + kRunVariationRight;
  float* keptLeft = m_mix + kRunKeptLeft;
  float* keptRight = m_mix + kRunKeptRight;
  const float* c = m_params.c;
  FirstOrder* sec = m_variation.sections;
  // Both groups condition with a high-pass (112, 111, 113) and a low-pass (115, 114, 116).
  for (int i = 0; i < kBlockFrames; ++i) {
    keptLeft[i] = c[dryLeft] * left[i];
    keptRight[i] = c[dryRight] * right[i];
    const float x = c[slotLeft] * left[i] + c[slotRight] * right[i];
    const float g = sec[0].Run(x, c[112], c[111], c[113]);
    mono[i] = sec[1].Run(g, c[115], c[114], c[116]);
  }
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
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  for (int i = 0; i < kBlockFrames; ++i) {
    left[i] = c[175] * mono[i] + m_mix[kRunKeptLeft + i];
    right[i] = c[178] * outRight[i] + m_mix[kRunKeptRight + i];
  }
}

void EffectDsp::RunDistortion(bool shape) {
  alignas(16) float mono[kBlockFrames];
  VariationMonoInput(mono, 109, 110, 173, 177);
  if (m_vector) {
    DistortionVector(shape, mono);
    return;
  }
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  const float* keptLeft = m_mix + kRunKeptLeft;
  const float* keptRight = m_mix + kRunKeptRight;
  const float* c = m_params.c;
  VariationState& s = m_variation;
  for (int i = 0; i < kBlockFrames; ++i) {
    float x = mono[i];
    if (shape) {
      const float s1 = LimitStage(c[118] * x);
      const float s2 = LimitStage(c[131] * s1);
      const float s3 = LimitStage(c[135] * s2);
      const float s4 = LimitStage(c[138] * s3);
      const float s5 = LimitStage(c[141] * s4);
      const float s6 = LimitStage(c[144] * s5);
      x = c[161] * (c[145] * s1 + c[146] * s2 + c[147] * s3 + c[148] * s4 + c[149] * s5 +
                    c[150] * s6);
    }
    const float a = s.sections[3].Run(x, c[163], c[162], c[164]);
    const float b = c[169] * a + c[168] * s.x1 + c[167] * s.x2 + c[166] * s.y1 + c[165] * s.y2;
    s.x2 = s.x1;
    s.x1 = a;
    s.y2 = s.y1;
    s.y1 = b;
    const float y = s.sections[4].Run(b, c[171], c[170], c[172]);
    left[i] = c[176] * y + keptLeft[i];
    right[i] = c[179] * y + keptRight[i];
  }
}

}  // namespace synth
