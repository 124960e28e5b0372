#include <algorithm>
#include <cmath>

#include "synth/chip/EffectDsp.h"
#include "synth/chip/PhaseShifter.h"

// The variation group 1 processor: per channel a swept chain of first-order all-pass sections
// (the phase shifter), whose output feeds back into its input. Each section is
// y = a * y1 - a * x + x1, with its pole at +a: a = 1 - 2^s / 256 puts the break frequency at
// about 2^s / 256 * rate / (2 pi), so the sweep s = 0 to 8 runs from 27 Hz to a quarter of the
// rate (at 44100 Hz) in equal steps per octave.
namespace synth {

namespace {

// Input conditioning slots (k1 to k6) of the left and right channel.
constexpr int kConditioning[2][6] = {{110, 109, 111, 113, 112, 114},
                                     {116, 115, 117, 119, 118, 120}};
constexpr int kLane[2] = {0, 2};

}  // namespace

PhaserSetup MakePhaserSetup(const EffectParams& p, int number) {
  const float* c = p.c;
  PhaserSetup s;
  const bool second = number == 2;
  const int feedback[2] = {second ? 134 : 135, second ? 161 : 160};
  // Dry/wet slots 162 to 167: own dry, own wet, other channel's dry, per side.
  for (int ch = 0; ch < 2; ++ch) {
    const int lane = kLane[ch];
    for (int k = 0; k < 6; ++k) s.k[k][lane] = c[kConditioning[ch][k]];
    s.feedback[lane] = c[feedback[ch]];
    s.depth[lane] = c[ch == 0 ? 131 : 158];
    s.centre[lane] = c[ch == 0 ? 130 : 157];
    const int mix = ch == 0 ? 162 : 165;
    s.dry[lane] = c[mix];
    s.wet[lane] = c[mix + 1];
    s.cross[lane] = c[mix + 2];
  }
  s.increment = p.ri[121];
  s.offset = p.ri[156];
  int extra = 0;
  while (extra < kPhaserSections - 4 && c[123 + extra] != 0.0f) ++extra;
  s.sections = 4 + extra;
  return s;
}

float PhaserCoefficient(float sweep) {
  const float whole = std::floor(sweep);
  const int exponent = static_cast<int>(std::clamp(whole, -30.0f, 9.0f));
  const float pow2 = std::ldexp(1.0f + (sweep - whole), exponent);
  return std::clamp(1.0f - pow2 / 256.0f, -1.0f, 1.0f);
}

void RunPhaseShifterPlain(const PhaserSetup& setup, PhaseShifterState& s, float* left,
                          float* right) {
  float* io[2] = {left, right};
  const int32_t offset[2] = {0, setup.offset};
  for (int i = 0; i < kBlockFrames; ++i) {
    s.phase = (s.phase + setup.increment) & 0x7FFFFF;
    float x[2];
    float u[2];
    for (int ch = 0; ch < 2; ++ch) {
      const int l = kLane[ch];
      // Two first-order sections: out = k1 * in + k2 * previous in + k3 * previous out.
      float v = io[ch][i];
      for (int sec = 0; sec < 2; ++sec) {
        float(&state)[2][4] = s.conditioning[sec];
        const float out = setup.k[3 * sec][l] * v + setup.k[3 * sec + 1][l] * state[0][l] +
                          setup.k[3 * sec + 2][l] * state[1][l];
        state[0][l] = v;
        state[1][l] = out;
        v = out;
      }
      x[ch] = v;
      const float sweep =
          static_cast<float>(Triangle23(s.phase - offset[ch])) * setup.depth[l] + setup.centre[l];
      const float a = PhaserCoefficient(sweep);
      v = x[ch] + setup.feedback[l] * s.feedback[l];
      for (int n = 0; n < setup.sections; ++n) {
        const float y = a * s.y[n][l] - a * v + s.x[n][l];
        s.x[n][l] = v;
        s.y[n][l] = y;
        v = y;
      }
      s.feedback[l] = v;
      u[ch] = v;
    }
    for (int ch = 0; ch < 2; ++ch) {
      const int l = kLane[ch];
      io[ch][i] = setup.dry[l] * x[ch] + setup.wet[l] * u[ch] + setup.cross[l] * x[1 - ch];
    }
  }
}

void EffectDsp::RunPhaseShifter() {
  PhaseShifterState& s = m_variation.phaser;
  const PhaserSetup setup = MakePhaserSetup(m_params, m_variationNumber);
  // Sections switched off start from rest when they are switched on again.
  for (int n = setup.sections; n < kPhaserSections; ++n) {
    std::fill(std::begin(s.x[n]), std::end(s.x[n]), 0.0f);
    std::fill(std::begin(s.y[n]), std::end(s.y[n]), 0.0f);
  }
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  if (m_vector) {
    RunPhaseShifterVector(setup, s, left, right);
  } else {
    RunPhaseShifterPlain(setup, s, left, right);
  }
}

}  // namespace synth
