/*
 * Turns a MIDI status byte into its event type bit.
 */
#include "player/EventStatus.h"

namespace player {

std::uint32_t StatusToEventType(std::uint32_t status) {
  const std::uint32_t byte = status & 0xFF;
  if (byte == 0xF0) return MPSYS_EX1;
  if (byte == 0xF7) return MPSYS_EX2;
  const std::uint32_t nibble = byte >> 4;
  // 0x93 has nibble 9, so 0x20 shifts by 1 to MPNOTE_ON.
  if (nibble >= 8 && nibble <= 0xE) return MPNOTE_OFF << (nibble - 8);
  return MPNULL;
}

} // namespace player
