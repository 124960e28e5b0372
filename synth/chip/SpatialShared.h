#pragma once

#include <algorithm>
#include <cstdint>

// What the plain and vector forms of the variation group 2 processors share.
namespace synth {

/// Registers of the early-reflection network's left and right tap sums (coefficients 180 to
/// 186 and 153 to 159 in this order).
inline constexpr int kReflectionLeftTaps[7] = {53, 54, 55, 56, 57, 58, 59};
inline constexpr int kReflectionRightTaps[7] = {37, 38, 39, 47, 48, 49, 50};

/// Limits a distortion stage: asymmetric, as a 2^18 two's-complement range is. [any thread]
inline float LimitStage(float x) { return std::clamp(x, -131072.0f, 131071.0f); }

/// Whether the early-reflection network with delay registers `d` in a memory of `mask` + 1
/// samples gives the same result when four consecutive samples are computed at once: no
/// register read or written lies 1 to 3 samples from a register written, so no sample of a
/// group of four needs a value that an earlier sample of the same group wrote. [any thread]
bool ReflectionsFitFourWide(const int32_t* d, uint32_t mask);

}  // namespace synth
