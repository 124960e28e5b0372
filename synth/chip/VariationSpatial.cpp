#include <algorithm>
#include <cmath>

#include "synth/chip/EffectDsp.h"
#include "synth/chip/SpatialShared.h"

// The group-2 and group-3 variation processors: early reflections, distortion and filter
// chain, the variation reverb, the swept resonant filter and the delay network. All of them
// work on a mono mix of the two inputs and add kept dry copies (runs 8 and 9) at the end.
// The vector forms of the group-2 processors are in VariationSpatialVector.cpp.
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

void EffectDsp::RunVariationReverb() {
  alignas(16) float mono[kBlockFrames];
  alignas(16) float wetLeft[kBlockFrames];
  alignas(16) float wetRight[kBlockFrames];
  VariationMonoInput(mono, 109, 110, 185, 172);
  RunReverbNetwork(kVariationReverbMap, m_params, m_line[2], m_variation.reverb, mono, wetLeft,
                   wetRight);
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  const float* c = m_params.c;
  for (int i = 0; i < kBlockFrames; ++i) {
    left[i] = c[187] * wetLeft[i] + m_mix[kRunKeptLeft + i];
    right[i] = c[174] * wetRight[i] + m_mix[kRunKeptRight + i];
  }
}

void EffectDsp::RunSweptFilter() {
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  float* keptLeft = m_mix + kRunKeptLeft;
  float* keptRight = m_mix + kRunKeptRight;
  const EffectParams& p = m_params;
  const float* c = p.c;
  VariationState& s = m_variation;
  static constexpr int kLeftSlots[6] = {112, 111, 113, 115, 114, 116};
  static constexpr int kRightSlots[6] = {129, 128, 130, 132, 131, 133};
  // Section slots per channel: the two feedback weights, the band weight and the low decay.
  static constexpr int kSection[2][4] = {{137, 138, 139, 141}, {150, 151, 152, 154}};
  float f = 0.0f;
  for (int i = 0; i < kBlockFrames; ++i) {
    keptLeft[i] = c[185] * left[i];
    keptRight[i] = c[171] * right[i];
    if ((i & 3) == 0) {
      s.phase[0] = (s.phase[0] + p.ri[126]) & 0x7FFFFF;
      const float v = static_cast<float>(Triangle23(s.phase[0])) * c[134] - c[135];
      const float whole = std::floor(v);
      // A negative whole part gives a coefficient below c191 (2^whole shrinks it further).
      f = std::clamp((v - whole + 1.0f) * std::ldexp(1.0f, static_cast<int>(std::clamp(whole, -60.0f, 60.0f))) * c[191],
                     -1.0f, 1.0f);
    }
    const float xl = s.left.Run(left[i], c, kLeftSlots);
    const float xr = s.right.Run(right[i], c, kRightSlots);
    const float in[2] = {c[136] * xl, c[149] * xr + c[148] * xl};
    float out[2];
    for (int ch = 0; ch < 2; ++ch) {
      const int* k = kSection[ch];
      const float b = f * (c[k[0]] * s.s1[ch] + c[k[1]] * s.s2[ch] + in[ch]) + c[k[2]] * s.s1[ch];
      s.s1[ch] = b;
      s.s2[ch] = c[k[3]] * s.s2[ch] + f * s.s1[ch];
      out[ch] = b;
    }
    left[i] = c[186] * out[0] + keptLeft[i];
    right[i] = c[173] * out[1] + keptRight[i];
  }
}

void EffectDsp::RunDelayNetwork() {
  alignas(16) float mono[kBlockFrames];
  VariationMonoInput(mono, 109, 110, 185, 172);
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  const float* c = m_params.c;
  const int32_t* d = m_params.d;
  VariationState& s = m_variation;
  DelayLine& m = m_line[2];
  for (int i = 0; i < kBlockFrames; ++i) {
    const float x = mono[i];
    m.At(d[40]) = c[118] * m.At(d[37]) + c[119] * x;
    float g = c[120] * m.At(d[37]) + c[121] * x;
    m.At(d[41]) = c[122] * m.At(d[38]) + c[123] * g;
    g = c[124] * m.At(d[38]) + c[125] * g;
    m.At(d[56]) = c[166] * m.At(d[52]) + c[167] * g + c[165] * s.reverb.tap[0];
    s.reverb.tap[0] = m.At(d[52]);
    const float l = c[143] * m.At(d[43]);
    m.At(d[60]) = c[175] * m.At(d[55]) + c[176] * l;
    const float outL = c[177] * m.At(d[55]) + c[178] * l;
    const float r = c[156] * m.At(d[47]);
    m.At(d[54]) = c[161] * m.At(d[51]) + c[162] * r;
    const float outR = c[163] * m.At(d[51]) + c[164] * r;
    left[i] = c[187] * outL + m_mix[kRunKeptLeft + i];
    right[i] = c[174] * outR + m_mix[kRunKeptRight + i];
    m.Advance();
  }
}

}  // namespace synth
