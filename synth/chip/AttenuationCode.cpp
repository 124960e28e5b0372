/*
 * Converts between linear gains and packed attenuation codes, and steps counters toward a target.
 */
#include "synth/chip/AttenuationCode.h"

namespace synth {

float AttenuationToGain(int32_t code) {
  if (code < 0) return 1.0f;
  if (code >= 0xFFFFF) return 0.0f;
  const float mantissa = static_cast<float>(0x1FFFF - (code & 0xFFFF));
  // Code 0x10000 gives 131071 / (131071 * 2), exactly 0.5.
  return mantissa / (131071.0f * static_cast<float>(1u << (code >> 16)));
}

int32_t GainToAttenuation(float gain) {
  // The negated test also catches NaN.
  if (!(gain > 0.0f)) return 0xFFFFF;
  if (gain >= 1.0f) return 0;
  int32_t n = static_cast<int32_t>(gain * 131071.0f);
  if (n <= 0) return 0xFFFFF;
  int32_t halvings = 0;
  while ((n & 0x10000) == 0) {
    n <<= 1;
    ++halvings;
  }
  // n = 1 needs 16 shifts, more than the four-bit field holds.
  if (halvings > 15) return 0xFFFFF;
  return (halvings << 16) | (~n & 0xFFFF);
}

bool StepToward(int32_t& counter, int32_t target, int32_t step) {
  if (counter == target) return true;
  if (counter < target) {
    // The 64-bit sum cannot overflow near the int32_t limits.
    if (static_cast<int64_t>(counter) + step >= target) {
      counter = target;
      return true;
    }
    counter += step;
  } else {
    if (static_cast<int64_t>(counter) - step <= target) {
      counter = target;
      return true;
    }
    counter -= step;
  }
  return false;
}

}  // namespace synth
