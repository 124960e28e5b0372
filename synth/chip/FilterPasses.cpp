/*
 * Runs filter sections, mixes and splits over blocks of kBlockFrames samples, with a flag choosing
 * scalar loops or SSE. The vector filters copy the input behind the remembered samples, compute
 * the input terms four at a time, then add the feedback in a scalar loop because each output
 * depends on the one before. State passed by reference carries the last inputs and outputs into
 * the next block, so blocks must be run in order.
 */
#include "synth/chip/FilterPasses.h"

#include <emmintrin.h>

#include <cstring>

#include "synth/chip/ChipConstants.h"

namespace synth {

namespace {

// The feed-forward part k1 * x + k2 * x1 of a first-order section, four samples at once;
// `in` holds x1 of the first sample at in[3] and the block from in[4].
void FirstOrderFeedForward(const float* in, float k1, float k2, float* out) {
  const __m128 a = _mm_set1_ps(k1);
  const __m128 b = _mm_set1_ps(k2);
  for (int i = 0; i < kBlockFrames; i += 4) {
    const __m128 x = _mm_load_ps(in + 4 + i);
    // x1 is the same run one sample earlier, so it needs an unaligned load; at i = 0 it covers
    // in[3] to in[6].
    const __m128 x1 = _mm_loadu_ps(in + 3 + i);
    _mm_store_ps(out + i, _mm_add_ps(_mm_mul_ps(a, x), _mm_mul_ps(b, x1)));
  }
}

}  // namespace

void FirstOrderPass(float* io, float k1, float k2, float k3, FirstOrder& state, bool vector) {
  if (!vector) {
    for (int i = 0; i < kBlockFrames; ++i) io[i] = state.Run(io[i], k1, k2, k3);
    return;
  }
  alignas(16) float in[kBlockFrames + 4];
  in[3] = state.x1;
  // The feed-forward results overwrite io, so without this copy the group at i = 4 would take an
  // already processed sample 3 as its x1.
  std::memcpy(in + 4, io, sizeof(float) * kBlockFrames);
  FirstOrderFeedForward(in, k1, k2, io);
  float y = state.y1;
  for (int i = 0; i < kBlockFrames; ++i) {
    y = io[i] + k3 * y;
    io[i] = y;
  }
  state.x1 = in[kBlockFrames + 3];
  state.y1 = y;
}

void SecondOrderPass(float* io, const float (&b)[5], float& x1, float& x2, float& y1, float& y2,
                     bool vector) {
  if (!vector) {
    for (int i = 0; i < kBlockFrames; ++i) {
      const float x = io[i];
      const float y = b[0] * x + b[1] * x1 + b[2] * x2 + b[3] * y1 + b[4] * y2;
      // x2 must take x1 before x1 takes x, and the same holds for y; in the reverse order both
      // would hold the same sample.
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      io[i] = y;
    }
    return;
  }
  alignas(16) float in[kBlockFrames + 4];
  in[2] = x2;
  in[3] = x1;
  std::memcpy(in + 4, io, sizeof(float) * kBlockFrames);
  const __m128 b0 = _mm_set1_ps(b[0]);
  const __m128 b1 = _mm_set1_ps(b[1]);
  const __m128 b2 = _mm_set1_ps(b[2]);
  for (int i = 0; i < kBlockFrames; i += 4) {
    // The terms are added in the scalar loop's order, because float addition is not associative
    // and another grouping could round differently.
    const __m128 u = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b0, _mm_load_ps(in + 4 + i)),
                                           _mm_mul_ps(b1, _mm_loadu_ps(in + 3 + i))),
                                _mm_mul_ps(b2, _mm_loadu_ps(in + 2 + i)));
    _mm_store_ps(io + i, u);
  }
  for (int i = 0; i < kBlockFrames; ++i) {
    const float y = io[i] + b[3] * y1 + b[4] * y2;
    y2 = y1;
    y1 = y;
    io[i] = y;
  }
  // The input history comes from the copy, since io now holds outputs; the block's last input sits
  // at in[kBlockFrames + 3].
  x1 = in[kBlockFrames + 3];
  x2 = in[kBlockFrames + 2];
}

void AddToKept(float* out, float gain, const float* x, const float* kept, bool vector) {
  if (!vector) {
    for (int i = 0; i < kBlockFrames; ++i) out[i] = gain * x[i] + kept[i];
    return;
  }
  const __m128 g = _mm_set1_ps(gain);
  // Each group is read before it is written, so out may be the same run as x or kept but must not
  // partly overlap them.
  for (int i = 0; i < kBlockFrames; i += 4) {
    _mm_store_ps(out + i, _mm_add_ps(_mm_mul_ps(g, _mm_load_ps(x + i)), _mm_load_ps(kept + i)));
  }
}

void SplitMono(const float* left, const float* right, float dryLeft, float dryRight,
               float mixLeft, float mixRight, float* keptLeft, float* keptRight, float* mono,
               bool vector) {
  if (!vector) {
    for (int i = 0; i < kBlockFrames; ++i) {
      // The output runs must be separate from left and right: this loop reads left[i] again for
      // mono after writing keptLeft[i], while the vector loop loads both inputs first.
      keptLeft[i] = dryLeft * left[i];
      keptRight[i] = dryRight * right[i];
      mono[i] = mixLeft * left[i] + mixRight * right[i];
    }
    return;
  }
  const __m128 dl = _mm_set1_ps(dryLeft);
  const __m128 dr = _mm_set1_ps(dryRight);
  const __m128 ml = _mm_set1_ps(mixLeft);
  const __m128 mr = _mm_set1_ps(mixRight);
  for (int i = 0; i < kBlockFrames; i += 4) {
    const __m128 l = _mm_load_ps(left + i);
    const __m128 r = _mm_load_ps(right + i);
    _mm_store_ps(keptLeft + i, _mm_mul_ps(dl, l));
    _mm_store_ps(keptRight + i, _mm_mul_ps(dr, r));
    _mm_store_ps(mono + i, _mm_add_ps(_mm_mul_ps(ml, l), _mm_mul_ps(mr, r)));
  }
}

}  // namespace synth
