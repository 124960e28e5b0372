#include <algorithm>
#include <cmath>

#include "synth/chip/EffectDsp.h"
#include "synth/chip/SpatialShared.h"

// The group-2 variation processors: early reflections, distortion and filter chain, and the
// mono input that they share with the group-3 networks. All of them work on a mono mix of the
// two inputs and add kept dry copies (runs 8 and 9) at the end. Their vector forms are in
// VariationSpatialVector.cpp.
namespace synth {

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
  VariationMonoInput(mono, 109, 110, 173, 177);
  if (m_vector && ReflectionsFitFourWide(m_params.d, m_line[2].mask)) {
    EarlyReflectionsVector(mono);
    return;
  }
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  const float* keptLeft = m_mix + kRunKeptLeft;
  const float* keptRight = m_mix + kRunKeptRight;
  const float* c = m_params.c;
  const int32_t* d = m_params.d;
  VariationState& s = m_variation;
  DelayLine& m = m_line[2];
  for (int i = 0; i < kBlockFrames; ++i) {
    const float x = mono[i];
    // Diffusion: two all-passes, then the tap line's input with the damped feedback.
    const float a1 = m.At(d[36]);
    const float v1 = x + c[123] * a1;
    m.At(d[42]) = v1;
    const float y1 = a1 + c[124] * v1;
    const float a2 = m.At(d[40]);
    const float v2 = y1 + c[126] * a2;
    m.At(d[44]) = v2;
    const float y2 = a2 + c[127] * v2;
    const float damped = s.sections[2].Run(m.At(d[37]), c[120], c[119], c[121]);
    m.At(d[45]) = c[129] * y2 + c[130] * x + c[134] * damped;
    float sumL = 0.0f;
    float sumR = 0.0f;
    for (int k = 0; k < 7; ++k) {
      sumL += c[180 + k] * m.At(d[kReflectionLeftTaps[k]]);
      sumR += c[153 + k] * m.At(d[kReflectionRightTaps[k]]);
    }
    // Each output line: the tap sum with its feedback tap, written back, through an all-pass.
    const float inL = sumL + c[187] * m.At(d[60]);
    m.At(d[62]) = inL;
    const float inR = sumR + c[160] * m.At(d[51]);
    m.At(d[61]) = inR;
    const float apL = m.At(d[41]);
    m.At(d[46]) = c[136] * apL + c[137] * inL;
    const float outL = c[139] * apL + c[140] * inL;
    const float apR = m.At(d[43]);
    m.At(d[52]) = c[142] * apR + c[143] * inR;
    const float outR = c[151] * apR + c[152] * inR;
    left[i] = c[175] * outL + keptLeft[i];
    right[i] = c[178] * outR + keptRight[i];
    m.Advance();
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
