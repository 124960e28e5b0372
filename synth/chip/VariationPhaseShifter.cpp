#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "synth/chip/EffectDsp.h"
#include "synth/chip/PhaseShifter.h"
#include "synth/chip/QuadSteps.h"

// The variation group 1 processor: per channel a swept chain of first-order all-pass sections
// (the phase shifter), whose output feeds back into its input. Each section is
// y = a * y1 - a * x + x1, with its pole at +a: a = 1 - 2^s / 256 puts the break frequency at
// about 2^s / 256 * rate / (2 pi), so the sweep s = 0 to 8 runs from 27 Hz to a quarter of the
// rate (at 44100 Hz) in equal steps per octave. The chain is written once, for one channel on
// floats (the plain form) or for both channels side by side in lanes 0 and 2 (the vector
// form: consecutive samples cannot share a vector, every section feeds the next and the chain
// feeds back).
namespace synth {

namespace {

// Input conditioning slots (k1 to k6) of the left and right channel.
constexpr int kConditioning[2][6] = {{110, 109, 111, 113, 112, 114},
                                     {116, 115, 117, 119, 118, 120}};
constexpr int kLane[2] = {0, 2};

// The phase shifter's per-block values, read from the coefficient memory; lane 0 left, lane 2
// right (lanes 1 and 3 zero).
struct PhaserSetup {
  alignas(16) float k[6][4] = {};   // input conditioning: k1 to k6 of both channels
  alignas(16) float feedback[4] = {};
  alignas(16) float depth[4] = {};  // sweep per triangle unit (value * 2^-19)
  alignas(16) float centre[4] = {};
  alignas(16) float dry[4] = {};    // own dry input
  alignas(16) float wet[4] = {};    // own chain output
  alignas(16) float cross[4] = {};  // the other channel's dry input
  int32_t increment = 0;            // LFO phase step per sample
  int32_t offset = 0;               // right channel's phase offset
  int sections = 4;                 // all-pass sections per chain (4 to kPhaserSections)
};

PhaserSetup MakeSetup(const EffectParams& p, int number) {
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

// One channel's lane of the state (plain form) or all four lanes (vector form).
struct OneLane {
  int lane;
  float Load(const float (&v)[4]) const { return v[lane]; }
  void Store(float (&v)[4], float x) const { v[lane] = x; }
};
struct AllLanes {
  Quad Load(const float (&v)[4]) const { return {_mm_load_ps(v)}; }
  void Store(float (&v)[4], Quad x) const { _mm_store_ps(v, x.v); }
};

// The all-pass coefficient 1 - 2^s / 256 of a sweep position s (octaves), kept within -1 to 1
// so that a sweep beyond the chain's range cannot make it unstable.
float Coefficient(float sweep) {
  const float whole = std::floor(sweep);
  const int exponent = static_cast<int>(std::clamp(whole, -30.0f, 9.0f));
  const float pow2 = std::ldexp(1.0f + (sweep - whole), exponent);
  return std::clamp(1.0f - pow2 / 256.0f, -1.0f, 1.0f);
}
// The same in every lane, 2^whole built in the exponent bits.
Quad Coefficient(Quad sweep) {
  __m128i whole = _mm_cvttps_epi32(sweep.v);
  __m128 wholeF = _mm_cvtepi32_ps(whole);
  const __m128 above = _mm_cmpgt_ps(wholeF, sweep.v);  // truncation rounded a negative up
  whole = _mm_add_epi32(whole, _mm_castps_si128(above));
  wholeF = _mm_sub_ps(wholeF, _mm_and_ps(above, _mm_set1_ps(1.0f)));
  const __m128 fraction = _mm_sub_ps(sweep.v, wholeF);
  // Exponent clamped to -30 .. 9 (SSE2 has no 32-bit integer min/max: compare and select).
  const __m128i low = _mm_set1_epi32(-30);
  const __m128i high = _mm_set1_epi32(9);
  const __m128i tooLow = _mm_cmplt_epi32(whole, low);
  whole = _mm_or_si128(_mm_andnot_si128(tooLow, whole), _mm_and_si128(tooLow, low));
  const __m128i tooHigh = _mm_cmpgt_epi32(whole, high);
  whole = _mm_or_si128(_mm_andnot_si128(tooHigh, whole), _mm_and_si128(tooHigh, high));
  const __m128i biased = _mm_add_epi32(whole, _mm_set1_epi32(127));
  const __m128 pow2 = _mm_castsi128_ps(_mm_slli_epi32(biased, 23));
  const __m128 shifted = _mm_mul_ps(_mm_add_ps(_mm_set1_ps(1.0f), fraction), pow2);
  const __m128 a = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(shifted, _mm_set1_ps(1.0f / 256.0f)));
  return {_mm_max_ps(_mm_set1_ps(-1.0f), _mm_min_ps(_mm_set1_ps(1.0f), a))};
}

// Triangle of the 23-bit phases in each lane: rising 0 to 2^22 - 1, then falling.
__m128i Triangle(__m128i phase) {
  const __m128i mask = _mm_set1_epi32(0x7FFFFF);
  phase = _mm_and_si128(phase, mask);
  const __m128i upper = _mm_srai_epi32(_mm_slli_epi32(phase, 9), 31);
  return _mm_xor_si128(phase, _mm_and_si128(upper, mask));
}

// One sample of the lanes: input conditioning into x, the swept chain with its feedback into
// u. `triangle` is the LFO's triangle at the lanes' phases.
template <class Lanes, class T>
void ChainStep(const Lanes& lanes, const PhaserSetup& setup, PhaseShifterState& s, T in,
               T triangle, T& x, T& u) {
  T v = in;
  for (int sec = 0; sec < 2; ++sec) {
    float(&state)[2][4] = s.conditioning[sec];
    const T out = lanes.Load(setup.k[3 * sec]) * v +
                  lanes.Load(setup.k[3 * sec + 1]) * lanes.Load(state[0]) +
                  lanes.Load(setup.k[3 * sec + 2]) * lanes.Load(state[1]);
    lanes.Store(state[0], v);
    lanes.Store(state[1], out);
    v = out;
  }
  x = v;
  const T a = Coefficient(triangle * lanes.Load(setup.depth) + lanes.Load(setup.centre));
  v = x + lanes.Load(setup.feedback) * lanes.Load(s.feedback);
  for (int n = 0; n < setup.sections; ++n) {
    const T y = a * lanes.Load(s.y[n]) - a * v + lanes.Load(s.x[n]);
    lanes.Store(s.x[n], v);
    lanes.Store(s.y[n], y);
    v = y;
  }
  lanes.Store(s.feedback, v);
  u = v;
}

void RunPlain(const PhaserSetup& setup, PhaseShifterState& s, float* left, float* right) {
  float* io[2] = {left, right};
  const int32_t offset[2] = {0, setup.offset};
  for (int i = 0; i < kBlockFrames; ++i) {
    s.phase = (s.phase + setup.increment) & 0x7FFFFF;
    float x[2];
    float u[2];
    for (int ch = 0; ch < 2; ++ch) {
      const float triangle = static_cast<float>(Triangle23(s.phase - offset[ch]));
      ChainStep(OneLane{kLane[ch]}, setup, s, io[ch][i], triangle, x[ch], u[ch]);
    }
    for (int ch = 0; ch < 2; ++ch) {
      const int l = kLane[ch];
      io[ch][i] = setup.dry[l] * x[ch] + setup.wet[l] * u[ch] + setup.cross[l] * x[1 - ch];
    }
  }
}

void RunVector(const PhaserSetup& setup, PhaseShifterState& s, float* left, float* right) {
  const __m128i offsets = _mm_setr_epi32(0, 0, setup.offset, 0);
  const AllLanes lanes;
  const Quad dry = lanes.Load(setup.dry);
  const Quad wet = lanes.Load(setup.wet);
  const Quad cross = lanes.Load(setup.cross);
  for (int i = 0; i < kBlockFrames; ++i) {
    s.phase = (s.phase + setup.increment) & 0x7FFFFF;
    const __m128i phase = _mm_sub_epi32(_mm_set1_epi32(s.phase), offsets);
    const Quad triangle{_mm_cvtepi32_ps(Triangle(phase))};
    Quad x, u;
    ChainStep(lanes, setup, s, Quad{_mm_setr_ps(left[i], 0.0f, right[i], 0.0f)}, triangle, x, u);
    const Quad swapped{_mm_shuffle_ps(x.v, x.v, _MM_SHUFFLE(1, 0, 3, 2))};
    const Quad out = dry * x + wet * u + cross * swapped;
    left[i] = _mm_cvtss_f32(out.v);
    right[i] = _mm_cvtss_f32(_mm_movehl_ps(out.v, out.v));
  }
}

}  // namespace

void EffectDsp::RunPhaseShifter() {
  PhaseShifterState& s = m_variation.phaser;
  const PhaserSetup setup = MakeSetup(m_params, m_variationNumber);
  // Sections switched off start from rest when they are switched on again.
  for (int n = setup.sections; n < kPhaserSections; ++n) {
    std::fill(std::begin(s.x[n]), std::end(s.x[n]), 0.0f);
    std::fill(std::begin(s.y[n]), std::end(s.y[n]), 0.0f);
  }
  float* left = m_mix + kRunVariationLeft;
  float* right = m_mix + kRunVariationRight;
  if (m_vector) {
    RunVector(setup, s, left, right);
  } else {
    RunPlain(setup, s, left, right);
  }
}

}  // namespace synth
