#pragma once
// The MIDI status bytes of the player contract's event types (MPNOTE_OFF .. MPPITCH_BEND,
// MPSYS_EX1, MPSYS_EX2, MPMETA) and back.

#include "player/PlayerContract.h"

#include <cstdint>

namespace player {

/// The MIDI status byte of a type with channel nibble 0; 0 for types without one. [any thread]
std::uint8_t EventTypeToStatus(std::uint32_t type);

/// The event type of a status byte (only its low 8 bits count); MPNULL for data bytes and
/// system bytes other than 0xF0 and 0xF7. [any thread]
std::uint32_t StatusToEventType(std::uint32_t status);

} // namespace player
