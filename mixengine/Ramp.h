#pragma once
// Linear gain ramps of the bus stages. A ramp moves its current gain to its target over the
// samples left; within a block the gain is accumulated in double precision and stored as a
// float at the block's end. [audio thread; no allocation]
#include <cstdint>

namespace mixengine {

/// One gain stage.
struct Ramp {
  std::uint32_t value = 0;  ///< the index or flag that set the target
  bool silent = false;      ///< reached a target of 0: the stage passes nothing
  float target = 1.0f;
  float current = 1.0f;
  std::uint32_t samplesLeft = 0;  ///< 0: not ramping

  bool Ramping() const { return samplesLeft > 0; }
  /// Ends a running ramp at once (silent when the target is 0).
  void Finish() {
    current = target;
    samplesLeft = 0;
    silent = target == 0.0f;
  }
  /// Sets the target: with `length` 0 the gain jumps (silent at 0), else it ramps. Returns
  /// whether a ramp started. [engine lock held]
  bool SetTarget(float newTarget, std::uint32_t length);
};

/// Steps `ramp` over `n` samples and calls gainAt(i, gain) for each sample with the gain
/// after its step; afterwards the ramp's current gain and samples left are updated (and the
/// stage becomes silent when it ended at 0).
template <class F>
void StepRamp(Ramp& ramp, int n, F&& gainAt) {
  const double g = ramp.current;
  const double t = ramp.target;
  const std::uint32_t k = ramp.samplesLeft;
  if (k > static_cast<std::uint32_t>(n)) {
    const double end = g + n * (t - g) / k;
    const double step = (end - g) / n;
    double gain = g;
    for (int i = 0; i < n; ++i) {
      gain += step;
      gainAt(i, static_cast<float>(gain));
    }
    ramp.current = static_cast<float>(end);
    ramp.samplesLeft = k - static_cast<std::uint32_t>(n);
    return;
  }
  const double step = k ? (t - g) / k : 0.0;
  double gain = g;
  int i = 0;
  for (; i < static_cast<int>(k); ++i) {
    gain += step;
    gainAt(i, static_cast<float>(gain));
  }
  const float tf = ramp.target;
  for (; i < n; ++i) gainAt(i, tf);
  ramp.Finish();
}

/// Ramps `buffer` in place; with `out` writes gain x buffer there instead (buffer kept);
/// `alsoScale` (may be null) is scaled in place by the same gains.
void RampBuffer(Ramp& ramp, int n, float* buffer, float* out = nullptr,
                float* alsoScale = nullptr);

/// The gain of a send whose ramp stands at `gain` with the constant pan `panConst`: the pan is
/// skipped when exactly 1.0, as MixWithRamp does.
inline float ConstantSendGain(float gain, float panConst) { return panConst == 1.0f ? gain : gain * panConst; }

/// Adds gain x pan x signal into `dest` (and `dest2` when given), stepping `ramp`. `pan` is
/// per-sample (may be null: the constant `panConst`, skipped when exactly 1.0). Returns true
/// when the ramp ended at 0 (the stage is then silent).
bool MixWithRamp(Ramp& ramp, int n, const float* signal, const float* pan, float panConst,
                 float* dest, float* dest2 = nullptr);

/// Adds gainLeft x signal into `left` and gainRight x signal into `right` in one pass. The
/// three buffers must not overlap (distinct block buffers).
void AddScaledPair(const float* signal, int n, float gainLeft, float* left, float gainRight,
                   float* right);

/// A signal with its gains into a left and a right sum.
struct ScaledSignal {
  const float* signal = nullptr;
  float gainLeft = 0.0f;
  float gainRight = 0.0f;
};

/// AddScaledPair for `count` signals, up to four of them in each pass over the sums: each sum
/// gets the signals' shares in their order, with the rounding of one AddScaledPair call per
/// signal, while it is read and written once per pass. No signal may overlap a sum.
void AddScaledSignals(const ScaledSignal* signals, int count, int n, float* left, float* right);

/// Sums that one signal is added into, each with its gain, gathered so that one pass over the
/// signal serves them all.
struct SignalTargets {
  static constexpr int kMax = 4;
  const float* signal = nullptr;
  float* sums[kMax] = {};
  float gains[kMax] = {};
  int count = 0;  ///< 0: nothing gathered
};

/// Gathers `sum` with `gain` for `signal` and returns true, or returns false having changed
/// nothing when the targets are for another signal, already take `sum` or are full.
bool TryGatherTarget(SignalTargets& targets, const float* signal, float* sum, float gain);

/// Gathers `sum` with `gain` for `signal`, first adding what was gathered when it is for another
/// signal, already takes `sum` or is full. `sum` must not overlap `signal` nor any other sum.
/// [audio thread]
void GatherTarget(SignalTargets& targets, const float* signal, float* sum, float gain, int n);

/// Adds gains[k] x signal into each gathered sum in one pass over the signal, with the rounding
/// of one add per sum, and empties the targets (nothing when none is gathered). [audio thread]
void AddToTargets(SignalTargets& targets, int n);

/// Adds gains[c] x signals[c] for the `count` signals (up to four) into `sum` in one pass, in
/// their order, with the rounding of one add per signal. No signal may overlap the sum.
void AddSignalsToSum(const float* const* signals, const float* gains, int count, int n, float* sum);

/// Multiplies `buffer` by `gain` in place.
void Scale(float* buffer, int n, float gain);
/// Copies `n` samples.
void Copy(float* dest, const float* source, int n);
/// Writes `n` zeros.
void Clear(float* buffer, int n);
/// The larger of the largest non-negative sample and the negated smallest negative one.
float Peak(const float* buffer, int n);
/// Whether any sample is non-zero.
bool HasSignal(const float* buffer, int n);

} // namespace mixengine
