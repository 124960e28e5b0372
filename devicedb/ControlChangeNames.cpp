/*
 * Looks the label up in a switch over string literals, so the returned pointer is never null,
 * lives as long as the program and must not be freed: 64 gives "Hold1", while 2 takes the default.
 */
#include "devicedb/ControlChangeNames.h"

namespace devicedb {

const char* ControlChangeName(std::uint8_t number) {
  switch (number) {
    case 1: return "Modulation";
    case 5: return "Portamento Time";
    case 6: return "Data Entry";
    case 7: return "Main Volume";
    case 8: return "Balance Control";
    case 10: return "Panpot";
    case 11: return "Expression";
    case 64: return "Hold1";
    case 65: return "Portamento";
    case 66: return "Sostenuto";
    case 67: return "Soft Pedal";
    case 69: return "Hold2";
    case 91: return "Effect1 Depth";
    case 92: return "Effect2 Depth";
    case 93: return "Effect3 Depth";
    case 94: return "Effect4 Depth";
    case 95: return "Effect5 Depth";
    default: return "";
  }
}

} // namespace devicedb
