#pragma once
// The last steps of a zws import: joining the tracks of one multi-part voice, and turning the
// audio tracks' level and pan settings into controller events.

#include "song/files/ImportSteps.h"

#include <cstdint>
#include <vector>

namespace songfiles {

/// Joins every part track (part code 5, 6 or 7) with the other tracks of its code and group
/// into one block; the others are left empty with part code 0. Throws std::bad_alloc.
void MergePartTracks(ImportData& data);

/// Rewrites every audio track (channel = port × 2, port 1) and fills its normal blocks with
/// volume (from `levels`) and pan (from `channels`, × 9) controllers every 120 ticks. Both
/// vectors are indexed by track. Throws std::bad_alloc.
void AddAudioTrackControllers(ImportData& data, const std::vector<std::uint8_t>& levels,
                              const std::vector<std::uint8_t>& channels);

/// The controller value (1 to 127, 0 when none) whose gain is the largest not above
/// v / 127, on the mixer's level curve. v above 127 counts as 127.
std::int32_t VolumeToControllerValue(std::uint32_t v);

} // namespace songfiles
