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

struct BlockContext {
  std::uint32_t blockSize = 0;
  std::uint32_t sourceCount = 0;
  SourceRamp* sources = nullptr;
  float* inputLevels = nullptr;  ///< one per hardware input: the last block's peak
  float* scratch[kScratchCount] = {};
};

} // namespace mixengine
