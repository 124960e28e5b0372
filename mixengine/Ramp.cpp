/*
 * Applies gains to blocks of float samples, adds them into sums and measures levels. RampBuffer
 * and MixWithRamp step a Ramp through StepRamp, so the gain reached in one block is where the next
 * block starts; the other loops use gains that hold for the block. To pass over the sums less
 * often, up to four signals are added together, and SignalTargets does the reverse by collecting
 * several sums for one signal until AddToTargets runs. Grouped adds keep the order of separate
 * ones.
 */
#include "mixengine/Ramp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mixengine {

// Leaves `current` alone when ramping, so a change in mid-ramp goes on from the gain reached so
// far. From 1.0 to 0 with length 100 and blocks of 64, the first block ends at 0.36 with 36
// samples left; the second takes 36 steps, gives 28 samples a gain of 0, and Finish then marks the
// stage silent.
bool Ramp::SetTarget(float newTarget, std::uint32_t length) {
  target = newTarget;
  if (length == 0) {
    Finish();
    return false;
  }
  // Cleared even when the new target is 0: the stage still has to pass signal while it fades, and
  // Finish sets the flag at the end.
  silent = false;
  samplesLeft = length;
  return true;
}

// With no ramp running, StepRamp hands out the target for the whole block, so a settled gain is
// applied here too.
void RampBuffer(Ramp& ramp, int n, float* buffer, float* out, float* alsoScale) {
  if (out) {
    StepRamp(ramp, n, [&](int i, float g) {
      out[i] = g * buffer[i];
      if (alsoScale) alsoScale[i] *= g;
    });
  } else {
    StepRamp(ramp, n, [&](int i, float g) {
      buffer[i] *= g;
      if (alsoScale) alsoScale[i] *= g;
    });
  }
}

bool MixWithRamp(Ramp& ramp, int n, const float* signal, const float* pan, float panConst,
                 float* dest, float* dest2) {
  if (ramp.Ramping()) {
    StepRamp(ramp, n, [&](int i, float g) {
      const float v = g * (pan ? pan[i] : panConst) * signal[i];
      dest[i] += v;
      if (dest2) dest2[i] += v;
    });
    return ramp.silent;
  }
  // No ramp is running, so the gain holds for the block. This path returns false even for a stage
  // that is already silent: true reports only a ramp that reached 0 during the call.
  const float g = ramp.current;
  if (pan) {
    for (int i = 0; i < n; ++i) {
      const float v = g * pan[i] * signal[i];
      dest[i] += v;
      if (dest2) dest2[i] += v;
    }
    return false;
  }
  // Gain and pan are both constant here, so their product is formed once: 0.5 with a pan of 0.5
  // adds a quarter of each sample.
  const float gp = ConstantSendGain(g, panConst);
  for (int i = 0; i < n; ++i) dest[i] += gp * signal[i];
  if (dest2)
    for (int i = 0; i < n; ++i) dest2[i] += gp * signal[i];
  return false;
}

void AddScaledPair(const float* __restrict signal, int n, float gainLeft, float* __restrict left,
                   float gainRight, float* __restrict right) {
  for (int i = 0; i < n; ++i) {
    left[i] += gainLeft * signal[i];
    right[i] += gainRight * signal[i];
  }
}

namespace {

void AddTwoScaled(const float* __restrict a, float aLeft, float aRight, const float* __restrict b,
                  float bLeft, float bRight, int n, float* __restrict left,
                  float* __restrict right) {
  for (int i = 0; i < n; ++i) {
    // The brackets round a's share into the sum before b's is added, as two separate passes would.
    // Float addition is not associative, so regrouping could change the last bits.
    left[i] = (left[i] + aLeft * a[i]) + bLeft * b[i];
    right[i] = (right[i] + aRight * a[i]) + bRight * b[i];
  }
}

void AddFourScaled(const ScaledSignal* s, int n, float* __restrict left, float* __restrict right) {
  const float* __restrict a = s[0].signal;
  const float* __restrict b = s[1].signal;
  const float* __restrict c = s[2].signal;
  const float* __restrict d = s[3].signal;
  const float al = s[0].gainLeft, bl = s[1].gainLeft, cl = s[2].gainLeft, dl = s[3].gainLeft;
  const float ar = s[0].gainRight, br = s[1].gainRight, cr = s[2].gainRight, dr = s[3].gainRight;
  for (int i = 0; i < n; ++i) {
    left[i] = (((left[i] + al * a[i]) + bl * b[i]) + cl * c[i]) + dl * d[i];
    right[i] = (((right[i] + ar * a[i]) + br * b[i]) + cr * c[i]) + dr * d[i];
  }
}

} // namespace

void AddScaledSignals(const ScaledSignal* signals, int count, int n, float* left, float* right) {
  // Seven signals take one pass of four, one of two and one single. At most three remain after
  // this loop, which the two checks below cover.
  for (; count >= 4; signals += 4, count -= 4) AddFourScaled(signals, n, left, right);
  if (count >= 2) {
    AddTwoScaled(signals[0].signal, signals[0].gainLeft, signals[0].gainRight, signals[1].signal,
                 signals[1].gainLeft, signals[1].gainRight, n, left, right);
    signals += 2;
    count -= 2;
  }
  if (count == 1)
    AddScaledPair(signals[0].signal, n, signals[0].gainLeft, left, signals[0].gainRight, right);
}

namespace {

void AddScaledToOne(const float* __restrict signal, int n, float g0, float* __restrict s0) {
  for (int i = 0; i < n; ++i) s0[i] += g0 * signal[i];
}

void AddScaledToThree(const float* __restrict signal, int n, float g0, float* __restrict s0, float g1,
                      float* __restrict s1, float g2, float* __restrict s2) {
  for (int i = 0; i < n; ++i) {
    s0[i] += g0 * signal[i];
    s1[i] += g1 * signal[i];
    s2[i] += g2 * signal[i];
  }
}

void AddScaledToFour(const float* __restrict signal, int n, float g0, float* __restrict s0, float g1,
                     float* __restrict s1, float g2, float* __restrict s2, float g3, float* __restrict s3) {
  for (int i = 0; i < n; ++i) {
    s0[i] += g0 * signal[i];
    s1[i] += g1 * signal[i];
    s2[i] += g2 * signal[i];
    s3[i] += g3 * signal[i];
  }
}

} // namespace

// Records only pointers and a gain; the samples are read when AddToTargets runs. Until then
// `signal` must keep its contents, and the sum still lacks this share.
bool TryGatherTarget(SignalTargets& targets, const float* signal, float* sum, float gain) {
  if (targets.count) {
    // A sum may be listed only once per pass: the add loops declare their sums __restrict, and two
    // entries for one buffer would break that promise.
    const bool holdsSum = std::find(targets.sums, targets.sums + targets.count, sum) != targets.sums + targets.count;
    if (targets.signal != signal || holdsSum || targets.count == SignalTargets::kMax) return false;
  }
  // With a count of 0 the old signal and sums are leftovers, so they are overwritten without being
  // compared.
  targets.signal = signal;
  targets.sums[targets.count] = sum;
  targets.gains[targets.count] = gain;
  ++targets.count;
  return true;
}

void GatherTarget(SignalTargets& targets, const float* signal, float* sum, float gain, int n) {
  if (TryGatherTarget(targets, signal, sum, gain)) return;
  // `n` applies here to shares gathered by earlier calls, so the block length must stay the same
  // between them. Emptying the targets means the second try cannot be refused. The last group
  // stays pending until the caller runs AddToTargets itself.
  AddToTargets(targets, n);
  TryGatherTarget(targets, signal, sum, gain);
}

void AddToTargets(SignalTargets& targets, int n) {
  const float* x = targets.signal;
  float* const* s = targets.sums;
  const float* g = targets.gains;
  switch (targets.count) {
    case 1: AddScaledToOne(x, n, g[0], s[0]); break;
    case 2: AddScaledPair(x, n, g[0], s[0], g[1], s[1]); break;
    case 3: AddScaledToThree(x, n, g[0], s[0], g[1], s[1], g[2], s[2]); break;
    case 4: AddScaledToFour(x, n, g[0], s[0], g[1], s[1], g[2], s[2], g[3], s[3]); break;
    default: break;
  }
  // Without this reset a second call would add the same shares again.
  targets.count = 0;
}

void AddSignalsToSum(const float* const* signals, const float* gains, int count, int n, float* __restrict sum) {
  // The first entry is read whatever `count` is, so the array needs at least one; the others are
  // read only when `count` reaches them. A count outside 1 to 4 leaves the sum as it was.
  const float* __restrict a = signals[0];
  const float* __restrict b = count > 1 ? signals[1] : nullptr;
  const float* __restrict c = count > 2 ? signals[2] : nullptr;
  const float* __restrict d = count > 3 ? signals[3] : nullptr;
  switch (count) {
    case 1:
      for (int i = 0; i < n; ++i) sum[i] += gains[0] * a[i];
      break;
    case 2:
      for (int i = 0; i < n; ++i) sum[i] = (sum[i] + gains[0] * a[i]) + gains[1] * b[i];
      break;
    case 3:
      for (int i = 0; i < n; ++i) sum[i] = ((sum[i] + gains[0] * a[i]) + gains[1] * b[i]) + gains[2] * c[i];
      break;
    case 4: {
      const float g0 = gains[0], g1 = gains[1], g2 = gains[2], g3 = gains[3];
      for (int i = 0; i < n; ++i) sum[i] = (((sum[i] + g0 * a[i]) + g1 * b[i]) + g2 * c[i]) + g3 * d[i];
      break;
    }
    default: break;
  }
}

void Scale(float* buffer, int n, float gain) {
  for (int i = 0; i < n; ++i) buffer[i] *= gain;
}

void Copy(float* dest, const float* source, int n) {
  // memmove allows the two ranges to overlap.
  if (dest != source) std::memmove(dest, source, sizeof(float) * static_cast<std::size_t>(n));
}

void Clear(float* buffer, int n) { std::fill(buffer, buffer + n, 0.0f); }

namespace {

// The larger of a running peak and a sample's magnitude; a NaN sample compares false and
// leaves the peak as it was.
inline float RaisePeak(float peak, float sample) {
  const float magnitude = std::fabs(sample);
  return magnitude > peak ? magnitude : peak;
}

} // namespace

float Peak(const float* buffer, int n) {
  // Running peaks side by side, each over every kLanes-th sample: the compiler keeps them in
  // vector lanes, which one running peak (a chain of dependent comparisons) cannot use.
  // Every peak starts at 0 and passes NaNs over, so their largest is the block's.
  constexpr int kLanes = 8;
  // With n = 19 the lanes cover samples 0 to 15 and the loop after them takes 16 to 18. Below
  // eight samples the lanes stay at 0.
  float lanes[kLanes] = {};
  int i = 0;
  for (; i + kLanes <= n; i += kLanes)
    for (int k = 0; k < kLanes; ++k) lanes[k] = RaisePeak(lanes[k], buffer[i + k]);
  float peak = 0.0f;
  for (; i < n; ++i) peak = RaisePeak(peak, buffer[i]);
  for (const float lane : lanes) peak = lane > peak ? lane : peak;
  return peak;
}

bool HasSignal(const float* buffer, int n) {
  // -0.0 equals 0 and does not count, but a NaN does: a block of zeros and NaNs has signal
  // although Peak returns 0 for it.
  for (int i = 0; i < n; ++i)
    if (buffer[i] != 0.0f) return true;
  return false;
}

} // namespace mixengine
