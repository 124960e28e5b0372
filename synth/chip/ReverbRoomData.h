#pragma once

#include <cstdint>

namespace synth {

/// Dimension values of the room reverbs: width 0 to 37, height 0 to 73, depth 0 to 104, and
/// the fourth line's wall variation (0 to 30) added to the height or the depth.
inline constexpr int kRoomDimensionCount = 135;

/// Line length by dimension value, in hundredths of a millisecond.
extern const uint16_t kRoomDimensions[kRoomDimensionCount];
/// Dimension bytes by dimension value, falling with it: from 56 up they move the decay index.
extern const uint8_t kRoomDimensionBytes[kRoomDimensionCount];
/// Decay offsets c (tenths of a gain-pair step) of lines 1 to 3 for reverb types 9, 10, 12.
extern const int8_t kRoomDecayOffsets[3][3];

}  // namespace synth
