#include <algorithm>
#include <cmath>

#include "synth/chip/EffectDsp.h"

// The variation group 1 processor: a swept all-pass chain per channel (the phase shifter).
namespace synth {

void EffectDsp::RunPhaseShifter() {
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  const EffectParams& p = m_params;
  const float* c = p.c;
  VariationState& s = m_variation;
  static constexpr int kPhaserLeft[6] = {110, 109, 111, 113, 112, 114};
  static constexpr int kPhaserRight[6] = {116, 115, 117, 119, 118, 120};
  const bool second = m_variationNumber == 2;
  const float feedback[2] = {c[second ? 134 : 135], c[second ? 161 : 160]};
  const float depth[2] = {c[131], c[158]};
  const float centre[2] = {c[130], c[157]};
  const int32_t offset[2] = {0, p.ri[156]};
  float* io[2] = {left, right};
  for (int i = 0; i < kBlockFrames; ++i) {
    s.phase[0] = (s.phase[0] + p.ri[121]) & 0x7FFFFF;
    const float x[2] = {s.left.Run(left[i], c, kPhaserLeft), s.right.Run(right[i], c, kPhaserRight)};
    for (int ch = 0; ch < 2; ++ch) {
      const float sweep =
          static_cast<float>(Triangle23(s.phase[0] - offset[ch])) * depth[ch] + centre[ch];
      int32_t whole;
      float fraction;
      SplitOffset(sweep, whole, fraction);
      // Kept within -1 to 1 so that a sweep beyond the chain's range cannot make it unstable.
      const float a = std::clamp(1.0f - std::ldexp(1.0f + fraction, std::min(whole, 9)) / 256.0f, -1.0f, 1.0f);
      float u = x[ch] + feedback[ch] * s.feedback[ch];
      for (int k = 0; k < 4; ++k) {
        const float y = a * u + s.apX[ch][k] - a * s.apY[ch][k];
        s.apX[ch][k] = u;
        s.apY[ch][k] = y;
        u = y;
      }
      s.feedback[ch] = u;
      // Dry and wet mix of this channel (slots 162 to 167: dry, wet, cross-dry per side).
      const int base = ch == 0 ? 162 : 165;
      io[ch][i] = c[base] * x[ch] + c[base + 1] * u + c[base + 2] * x[1 - ch];
    }
  }
}

}  // namespace synth
