#pragma once

#include "synth/chip/EffectParams.h"

namespace synth {

/// Where the reverb network finds its registers and coefficients. The reverb engine and the
/// variation engine's reverb run the same network on different slots.
struct ReverbMap {
  int dIn, dFeed, cFeed;                 ///< M[dFeed] = cFeed * M[dIn] + y
  int dAp1Read, dAp1Write, cAp1a, cAp1b;  ///< first diffusion write
  int cG1, cG2;                          ///< G from the first diffusion reads
  int dAp2Read, dAp2Write, cAp2[4];      ///< second diffusion section
  struct Line {
    int dRead, dWrite, cPrev, cRead, cG;
  } lines[4];
  int dTapsL[4], dTapsR[4], dEarly;      ///< output taps and the early-reflection tap
  int cLateL, cEarlyL, cLateR, cEarlyR;
  int dOutL[2], cOutL[4];                ///< left output all-pass: read, write; 4 codes
  int dOutR[2], cOutR[4];
};

/// The reverb engine's map.
extern const ReverbMap kReverbEngineMap;
/// The variation engine's reverb map.
extern const ReverbMap kVariationReverbMap;

/// Per-run state of the network: the damped lines' previous taps.
struct ReverbState {
  float tap[4] = {};
};

/// Runs the network over one block, one sample at a time: `in` the conditioned mono input,
/// `left` and `right` the outputs (may alias `in`). [audio thread]
void RunReverbNetwork(const ReverbMap& map, const EffectParams& p, DelayLine& m,
                      ReverbState& state, const float* in, float* left, float* right);
/// The same four samples at a time (SSE2), with every delay register rounded down to a
/// multiple of 4; the memory's write index must be a multiple of 4 (it is after a clear and
/// after every block of this form). [audio thread]
void RunReverbNetworkVector(const ReverbMap& map, const EffectParams& p, DelayLine& m,
                            ReverbState& state, const float* in, float* left, float* right);

}  // namespace synth
