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

/// Track buses' constant auxiliary sends into the same sums (the same sums in the same order),
/// held back until up to four buses' shares go into each sum in one pass.
struct HeldSends {
  static constexpr int kMax = 4;
  float* sums[SignalTargets::kMax] = {};
  int sumCount = 0;
  const float* signals[kMax] = {};
  float gains[SignalTargets::kMax][kMax] = {};  ///< per sum, per signal
  int count = 0;  ///< 0: nothing held

  /// Whether `targets` go into exactly the held sums, in their order.
  bool SameSums(const SignalTargets& targets) const {
    if (targets.count != sumCount) return false;
    for (int k = 0; k < sumCount; ++k)
      if (targets.sums[k] != sums[k]) return false;
    return true;
  }
};

/// Adds the held sends into their sums (nothing when none is held) and clears them.
/// [audio thread]
inline void ReleaseHeldSends(HeldSends& held, int n) {
  if (held.count == 0) return;
  for (int k = 0; k < held.sumCount; ++k) AddSignalsToSum(held.signals, held.gains[k], held.count, n, held.sums[k]);
  held.count = 0;
}

/// Track buses' constant send pairs into the same two sums, held back until up to four go
/// into the sums in one pass, and their constant auxiliary sends beside them. Their signals
/// are the caller's track buffers, which stay unchanged for the rest of the block.
struct HeldPairs {
  static constexpr int kMax = 4;
  ScaledSignal signals[kMax];
  int count = 0;  ///< 0: no pair held
  float* left = nullptr;
  float* right = nullptr;
  HeldSends sends;

  /// Whether anything is held.
  bool Any() const { return count != 0 || sends.count != 0; }
  /// Whether `buffer` is one of the held signals.
  bool Holds(const float* buffer) const {
    for (int i = 0; i < count; ++i)
      if (signals[i].signal == buffer) return true;
    for (int i = 0; i < sends.count; ++i)
      if (sends.signals[i] == buffer) return true;
    return false;
  }
};

/// Adds the held sends, then the held pairs into their sums (nothing when none is held) and
/// clears them. What the sends hold in a sum of the pairs came first: an auxiliary send that
/// reaches the held pairs' sums has them added before it adds or is held itself
/// (CMixBus::AuxReachesHeldPairs). [audio thread]
inline void ReleaseHeldPairs(HeldPairs& held, int n) {
  ReleaseHeldSends(held.sends, n);
  if (held.count == 0) return;
  AddScaledSignals(held.signals, held.count, n, held.left, held.right);
  held.count = 0;
}

struct BlockContext {
  std::uint32_t blockSize = 0;
  std::uint32_t sourceCount = 0;
  SourceRamp* sources = nullptr;
  float* inputLevels = nullptr;  ///< one per hardware input: the last block's peak
  float* scratch[kScratchCount] = {};
  HeldPairs held;  ///< empty between blocks
};

} // namespace mixengine
