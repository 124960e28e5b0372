#pragma once
// The virtual key codes that the mixer's controls report to their owners, from Qt's keys.

#include "platform/com/WinTypes.h"

class QKeyEvent;

namespace mixerui {

inline constexpr UINT kWmKeyDown = 0x100;
inline constexpr UINT kWmKeyUp = 0x101;

inline constexpr UINT kVkTab = 0x09;
inline constexpr UINT kVkReturn = 0x0D;
inline constexpr UINT kVkSpace = 0x20;
inline constexpr UINT kVkLeft = 0x25;
inline constexpr UINT kVkUp = 0x26;
inline constexpr UINT kVkRight = 0x27;
inline constexpr UINT kVkDown = 0x28;

/// The virtual key code of the event's key: letters and digits as their upper-case
/// characters, the keys above by name, 0 for any other key.
UINT VirtualKey(const QKeyEvent& event);
/// The flags word of a key message: bit 30 set for an auto-repeated key.
UINT KeyFlags(const QKeyEvent& event);

} // namespace mixerui
