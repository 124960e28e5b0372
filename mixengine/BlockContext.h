#pragma once
// What the engine hands every bus with a block: the block size, the extra-source ramps, the
// input levels and six scratch buffers, all allocated at configuration time.
#include "mixengine/Ramp.h"

#include <cstdint>

namespace mixengine {

/// Index of each scratch buffer in BlockContext::scratch.
enum Scratch : int {
  kScratchPrimary = 0,   ///< a shared input's copy (primary), a silent chain input
  kScratchSecondary = 1, ///< a shared input's copy (other side)
  kScratchStereo = 2,    ///< two floats per sample: interleaved stereo chains
  kScratchPost = 3,      ///< the post-fader signal
  kScratchPanLeft = 4,   ///< per-sample pan gains while the pan ramps; source gains before
  kScratchPanRight = 5,
  kScratchCount = 6,
};

/// An extra source's ramp with its activity.
struct SourceRamp {
  Ramp ramp;
  bool active = false;
};

/// A track bus's constant send pair held back by one bus: when the next bus adds into the
/// same two sums, both go in one pass over them. Its signal is the caller's track buffer,
/// which stays unchanged for the rest of the block.
struct HeldPair {
  const float* signal = nullptr;  ///< null: nothing held
  float gainLeft = 0.0f;
  float gainRight = 0.0f;
  float* left = nullptr;
  float* right = nullptr;
};

/// Adds a held pair into its sums (nothing when none is held) and clears it. [audio thread]
inline void ReleaseHeldPair(HeldPair& held, int n) {
  if (!held.signal) return;
  AddScaledPair(held.signal, n, held.gainLeft, held.left, held.gainRight, held.right);
  held.signal = nullptr;
}

struct BlockContext {
  std::uint32_t blockSize = 0;
  std::uint32_t sourceCount = 0;
  SourceRamp* sources = nullptr;
  float* inputLevels = nullptr;  ///< one per hardware input: the last block's peak
  float* scratch[kScratchCount] = {};
  HeldPair held;  ///< empty between blocks
};

} // namespace mixengine
