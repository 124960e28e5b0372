#pragma once

#include <array>
#include <cstdint>

namespace synth {

/// Slot kind: code / 512 (signed).
inline constexpr uint8_t kSlotSigned = 0;
/// Slot kind: code / 128 (signed).
inline constexpr uint8_t kSlotSignedTimes4 = 1;
/// Slot kind: exponent (bits 7 to 9) and mantissa (bits 0 to 6).
inline constexpr uint8_t kSlotExponent = 2;
/// Slot kind: not written in this variation group.
inline constexpr uint8_t kSlotUnused = 255;

/// The kind of each of the 192 coefficient slots, per variation group.
extern const std::array<std::array<uint8_t, 192>, 4> kSlotKinds;
/// Whether each of the 64 delay registers may be written, per variation group.
extern const std::array<std::array<uint8_t, 64>, 4> kDelayValid;

}  // namespace synth
