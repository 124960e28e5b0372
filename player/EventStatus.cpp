#include "player/EventStatus.h"

namespace player {

std::uint8_t EventTypeToStatus(std::uint32_t type) {
  switch (type) {
    case MPNOTE_OFF: return 0x80;
    case MPNOTE_ON: return 0x90;
    case MPPOLY_AFTER: return 0xA0;
    case MPCNTRL_CHNG: return 0xB0;
    case MPPROG_CHNG: return 0xC0;
    case MPAFTER_TOUCH: return 0xD0;
    case MPPITCH_BEND: return 0xE0;
    case MPSYS_EX1: return 0xF0;
    case MPSYS_EX2: return 0xF7;
    case MPMETA: return 0xFF;
    default: return 0;
  }
}

std::uint32_t StatusToEventType(std::uint32_t status) {
  const std::uint32_t byte = status & 0xFF;
  if (byte == 0xF0) return MPSYS_EX1;
  if (byte == 0xF7) return MPSYS_EX2;
  const std::uint32_t nibble = byte >> 4;
  if (nibble >= 8 && nibble <= 0xE) return MPNOTE_OFF << (nibble - 8);
  return MPNULL;
}

} // namespace player
