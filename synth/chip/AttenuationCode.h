#pragma once

#include <cstdint>

namespace synth {

/// Converts a 20-bit attenuation code (bits 16-19 halvings, bits 0-15 linear mantissa) to a
/// linear gain: 1.0 for a negative code, 0.0 from 0xFFFFF on. [any thread]
float AttenuationToGain(int32_t code);

/// Inverse of AttenuationToGain: 0xFFFFF for a gain that truncates to 0 on the 17-bit scale.
/// [any thread]
int32_t GainToAttenuation(float gain);

/// Moves `counter` by `step` toward `target`; lands on the target when the move would reach or
/// pass it. Answers true when the counter is at the target afterwards. [any thread]
bool StepToward(int32_t& counter, int32_t target, int32_t step);

}  // namespace synth
