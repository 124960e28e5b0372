#pragma once

#include <cstdint>

namespace chordrules {

/// Longest note-box list accepted, in integers (4096 boxes).
inline constexpr int32_t kMaxBoxListInts = 5 * 4096 + 1;
/// Longest tone list accepted, in integers.
inline constexpr int32_t kMaxToneListInts = 65;
/// Longest box, in note values of its denominator.
inline constexpr int32_t kMaxBoxNumerator = 64;
/// Largest meter numerator accepted.
inline constexpr int32_t kMaxMeterBeats = 64;
/// Longest segment accepted, in ticks (64 measures of 4/4).
inline constexpr long long kMaxSegmentTicks = 64 * 192;

/// The body of the Canonet export (same arguments, see chordrules/Canonet.h): validates the
/// arrays, converts them into terms, runs the rule program and writes the result. Invalid
/// input writes [2, 0] into result (nothing when result is null). Keeps no state. [any thread]
void CanonetEntry(const int32_t* current, const int32_t* previous, const int32_t* next,
                  const int32_t* tones, const int32_t* start, const int32_t* length,
                  const int32_t* meter, int32_t* result);

}  // namespace chordrules
