#include <emmintrin.h>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/PhaseShifter.h"

// The phase shifter's vector form: the left chain in lane 0 and the right chain in lane 2 run
// side by side, sample by sample (each section feeds the next and the chain feeds back, so
// consecutive samples cannot share a vector). The sweep's 2^s is built in the exponent bits.
namespace synth {

namespace {

// Triangle of 23-bit phases in each lane: rising 0 to 2^22 - 1, then falling.
__m128i Triangle(__m128i phase) {
  const __m128i mask = _mm_set1_epi32(0x7FFFFF);
  phase = _mm_and_si128(phase, mask);
  const __m128i upper = _mm_srai_epi32(_mm_slli_epi32(phase, 9), 31);
  return _mm_xor_si128(phase, _mm_and_si128(upper, mask));
}

// The all-pass coefficient of each lane's sweep position, as PhaserCoefficient.
__m128 Coefficient(__m128 sweep) {
  __m128i whole = _mm_cvttps_epi32(sweep);
  __m128 wholeF = _mm_cvtepi32_ps(whole);
  const __m128 above = _mm_cmpgt_ps(wholeF, sweep);  // truncation rounded a negative up
  whole = _mm_add_epi32(whole, _mm_castps_si128(above));
  wholeF = _mm_sub_ps(wholeF, _mm_and_ps(above, _mm_set1_ps(1.0f)));
  const __m128 fraction = _mm_sub_ps(sweep, wholeF);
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
  return _mm_max_ps(_mm_set1_ps(-1.0f), _mm_min_ps(_mm_set1_ps(1.0f), a));
}

// One first-order section in every lane: out = k1 * in + k2 * previous in + k3 * previous out.
__m128 Section(__m128 in, const float (&k1)[4], const float (&k2)[4], const float (&k3)[4],
               float (&state)[2][4]) {
  const __m128 current = _mm_mul_ps(_mm_load_ps(k1), in);
  const __m128 previous = _mm_mul_ps(_mm_load_ps(k2), _mm_load_ps(state[0]));
  const __m128 out =
      _mm_add_ps(_mm_add_ps(current, previous), _mm_mul_ps(_mm_load_ps(k3), _mm_load_ps(state[1])));
  _mm_store_ps(state[0], in);
  _mm_store_ps(state[1], out);
  return out;
}

}  // namespace

void RunPhaseShifterVector(const PhaserSetup& setup, PhaseShifterState& s, float* left,
                           float* right) {
  const __m128i offsets = _mm_setr_epi32(0, 0, setup.offset, 0);
  const __m128 depth = _mm_load_ps(setup.depth);
  const __m128 centre = _mm_load_ps(setup.centre);
  const __m128 feedbackGain = _mm_load_ps(setup.feedback);
  const __m128 dry = _mm_load_ps(setup.dry);
  const __m128 wet = _mm_load_ps(setup.wet);
  const __m128 cross = _mm_load_ps(setup.cross);
  __m128 feedback = _mm_load_ps(s.feedback);
  for (int i = 0; i < kBlockFrames; ++i) {
    s.phase = (s.phase + setup.increment) & 0x7FFFFF;
    const __m128 in = _mm_setr_ps(left[i], 0.0f, right[i], 0.0f);
    const __m128 g = Section(in, setup.k[0], setup.k[1], setup.k[2], s.conditioning[0]);
    const __m128 x = Section(g, setup.k[3], setup.k[4], setup.k[5], s.conditioning[1]);
    const __m128i phase = _mm_sub_epi32(_mm_set1_epi32(s.phase), offsets);
    const __m128 sweep = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(Triangle(phase)), depth), centre);
    const __m128 a = Coefficient(sweep);
    __m128 v = _mm_add_ps(x, _mm_mul_ps(feedbackGain, feedback));
    for (int n = 0; n < setup.sections; ++n) {
      const __m128 y = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(a, _mm_load_ps(s.y[n])), _mm_mul_ps(a, v)),
                                  _mm_load_ps(s.x[n]));
      _mm_store_ps(s.x[n], v);
      _mm_store_ps(s.y[n], y);
      v = y;
    }
    feedback = v;
    const __m128 swapped = _mm_shuffle_ps(x, x, _MM_SHUFFLE(1, 0, 3, 2));
    const __m128 out = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dry, x), _mm_mul_ps(wet, v)),
                                  _mm_mul_ps(cross, swapped));
    left[i] = _mm_cvtss_f32(out);
    right[i] = _mm_cvtss_f32(_mm_movehl_ps(out, out));
  }
  _mm_store_ps(s.feedback, feedback);
}

}  // namespace synth
