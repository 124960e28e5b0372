#pragma once

#include "synth/chip/EffectParams.h"

// Block passes of the variation processors' filter sections and mixes, each in a plain and a
// vector (SSE) form with equal results: a recursive section runs its feed-forward part four
// samples at once and then its recursion sample by sample, in the plain form's order of
// operations. Runs are kBlockFrames floats on a 16-byte boundary. [audio thread]
namespace synth {

/// y = k1 * x + k2 * x1 + k3 * y1 over the block, in place.
void FirstOrderPass(float* io, float k1, float k2, float k3, FirstOrder& state, bool vector);

/// y = b[0] x + b[1] x1 + b[2] x2 + b[3] y1 + b[4] y2 over the block, in place; x1, x2, y1, y2
/// are the section's previous inputs and outputs.
void SecondOrderPass(float* io, const float (&b)[5], float& x1, float& x2, float& y1, float& y2,
                     bool vector);

/// out = gain * x + kept over the block.
void AddToKept(float* out, float gain, const float* x, const float* kept, bool vector);

/// The kept dry copies keptLeft = dryLeft * left and keptRight = dryRight * right, and the
/// mono mix mono = mixLeft * left + mixRight * right, of two runs.
void SplitMono(const float* left, const float* right, float dryLeft, float dryRight,
               float mixLeft, float mixRight, float* keptLeft, float* keptRight, float* mono,
               bool vector);

}  // namespace synth
