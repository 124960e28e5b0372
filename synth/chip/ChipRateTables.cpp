/*
 * Turns the 44100 Hz stage lengths into counter steps for the current rate.
 */
#include "synth/chip/ChipRateTables.h"

#include <cmath>

#include "synth/chip/ChipRateData.h"

namespace synth {

void ChipRateTables::SetRate(int rate) {
  sampleRate = rate;
  // The rate must be above zero. At 88200 Hz the factor is 0.5, halving each step.
  const double factor = 44100.0 / rate;
  rateFactor = static_cast<float>(factor);
  cutoffOffset = static_cast<int32_t>(std::trunc(256.0 * std::log2(factor)));
  for (int i = 0; i < 128; ++i) {
    attack[i] = static_cast<int32_t>(67108864.0 * factor / kAttackSamples[i]);
    decay[i] = static_cast<int32_t>(134217728.0 * factor / kDecaySamples[i]);
    release[i] = static_cast<int32_t>(134217728.0 * factor / kReleaseSamples[i]);
  }
}

}  // namespace synth
