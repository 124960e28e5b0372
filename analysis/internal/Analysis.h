#pragma once
// The checked entry of the analysis: the input checks, the nine stages in order over one work
// record, and the release of the result arrays. The Kadra module's exports call these.

#include "analysis/Kadra.h"

#include <cstdint>

namespace analysis {

/// Largest stretch and melody length in ticks that the analysis takes.
inline constexpr std::int64_t kMaxTicks = std::int64_t{1} << 28;
/// Largest meter numerator (a time signature's numerator is one byte).
inline constexpr std::int32_t kMaxBeatsPerMeasure = 255;
/// Smallest ticks per beat: one beat must hold the sixteen grid cells.
inline constexpr std::int32_t kMinTicksPerBeat = 16;
/// Largest ticks per beat.
inline constexpr std::int32_t kMaxTicksPerBeat = 1 << 17;

/// Checks the input in a fixed order; the first failure writes the input-error title and its
/// text and gives 0. Beyond the counts and meter values, every note record must hold a pitch
/// 0 to 128 and a length of 0 or more, and the melody may not exceed kMaxTicks.
int CheckInput(const KadraInput* input, KadraStatus& status);

/// Runs the whole analysis (KadraforAA): status to "no error", the checks, the stages; on
/// success the result holds both arrays. Returns 1, or 0 with the reason in `status`.
int Analyse(const KadraInput* input, KadraResult* result, KadraStatus* status);

/// Releases the result's scene array, then its key array, and clears their handles.
void FreeResult(KadraResult* result);

/// The analysis version, 0.15.
float Version();

} // namespace analysis
