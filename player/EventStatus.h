#pragma once
// The MIDI status bytes of the player contract's event types (MPNOTE_OFF .. MPPITCH_BEND,
// MPSYS_EX1, MPSYS_EX2, MPMETA) and back.

#include "player/PlayerContract.h"

#include <bit>
#include <cstdint>

namespace player {

/// The MIDI status byte of a type with channel nibble 0; 0 for types without one. [any thread]
/// Inline: writers of files and MIDI output call it for every event. The channel message
/// types are the bits from MPNOTE_OFF to MPPITCH_BEND in the order of their status bytes.
constexpr std::uint8_t EventTypeToStatus(std::uint32_t type) {
  if (type >= MPNOTE_OFF && type <= MPPITCH_BEND && (type & (type - 1)) == 0)
    return static_cast<std::uint8_t>(0x80 + ((std::countr_zero(type) - std::countr_zero(std::uint32_t{MPNOTE_OFF})) << 4));
  switch (type) {
    case MPSYS_EX1: return 0xF0;
    case MPSYS_EX2: return 0xF7;
    case MPMETA: return 0xFF;
    default: return 0;
  }
}

/// The event type of a status byte (only its low 8 bits count); MPNULL for data bytes and
/// system bytes other than 0xF0 and 0xF7. [any thread]
std::uint32_t StatusToEventType(std::uint32_t status);

} // namespace player
