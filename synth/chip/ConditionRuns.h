#pragma once

#include "synth/chip/ChipConstants.h"
#include "synth/chip/EffectParams.h"

namespace synth {

/// Runs the left and right runs (kBlockFrames each) through their input conditioning in place.
/// The filter states and the twelve coefficients stay in locals over the block (the runs could
/// alias them otherwise, which would keep every state in memory between samples); the result
/// is the same as calling InputConditioning::Run per sample. [audio thread]
inline void ConditionRuns(float* left, float* right, InputConditioning& leftState,
                          InputConditioning& rightState, const float* c, const int (&leftSlots)[6],
                          const int (&rightSlots)[6]) {
  float kl[6], kr[6];
  for (int k = 0; k < 6; ++k) {
    kl[k] = c[leftSlots[k]];
    kr[k] = c[rightSlots[k]];
  }
  static constexpr int kIdentity[6] = {0, 1, 2, 3, 4, 5};
  InputConditioning l = leftState;
  InputConditioning r = rightState;
  for (int i = 0; i < kBlockFrames; ++i) {
    left[i] = l.Run(left[i], kl, kIdentity);
    right[i] = r.Run(right[i], kr, kIdentity);
  }
  leftState = l;
  rightState = r;
}

}  // namespace synth
