#pragma once
// Time code arithmetic. A time word packs frames (bits 0-7), seconds (8-15), minutes (16-23),
// hours (24-28) and the frame-rate code (29-30: 0 = 24, 1 = 25, 2 = 29.97 drop-frame,
// 3 = 30 frames per second). Positions on the time code line are kept as frames x 100
// (hundredths of a frame); times in 100-ns units.

#include "platform/com/WinTypes.h"

#include <cstdint>

namespace core::timecode {

/// 100-ns units per second.
inline constexpr std::int64_t kUnitsPerSecond = 10'000'000;
/// 100-ns units per millisecond.
inline constexpr std::int64_t kUnitsPerMs = 10'000;
/// The length of the time code line: 24 hours in 100-ns units.
inline constexpr std::int64_t kDayUnits = 24LL * 3600 * kUnitsPerSecond;
inline constexpr std::int64_t kHourUnits = 3600 * kUnitsPerSecond;

/// The rate code of a word (bits 29-30).
inline constexpr int RateCodeOf(DWORD word) { return static_cast<int>((word >> 29) & 3); }
/// Frames per second x 100 of a rate code: 2400, 2500, 2997, 3000.
int RateX100(int rateCode);
/// Frame labels per second: 24, 25, 30, 30.
int LabelsPerSecond(int rateCode);

/// The frame count of a word, at the word's own rate.
std::int64_t FramesFromWord(DWORD word);
/// The word of frame `frames` (wrapping at 24 hours) at `rateCode`, the code in bits 29-30;
/// 0xFFFFFFFF for an unknown rate.
DWORD WordFromFrames(std::int64_t frames, int rateCode);
/// The word `frames` frames after `word`, same rate.
DWORD AddFrames(DWORD word, std::int64_t frames);
/// The packed word of hours, minutes, seconds and frames at `rateCode`.
DWORD PackWord(int hours, int minutes, int seconds, int frames, int rateCode);

/// 100-ns units of `framesX100` hundredths of a frame at `rateCode` (rounded down).
std::int64_t UnitsFromFrames100(std::int64_t framesX100, int rateCode);
/// Hundredths of a frame in `units` at `rateCode` (rounded down).
std::int64_t Frames100FromUnits(std::int64_t units, int rateCode);

} // namespace core::timecode
