#pragma once
// Virtual-key codes, as stored shortcuts and page key messages carry them, for Qt's keys.

#include <Qt>

#include <cstdint>
#include <utility>

namespace qtwindow {

/// The virtual-key code of a Qt key: letters upper case, digits, the keypad's digits 96 to 105
/// and operators 106 to 111 when `keypad`, F1 at 112, the navigation and punctuation keys,
/// Shift, Control and Alt; 0 for a key without one.
std::uint16_t VirtualKeyOfQtKey(int key, bool keypad);

/// The Qt key of a virtual-key code and whether it lies on the keypad; Qt::Key_unknown for a
/// code Qt has no key for.
std::pair<Qt::Key, bool> QtKeyOfVirtualKey(std::uint16_t virtualKey);

/// True for the navigation keys 33 to 46 (Page Up to Delete), which exist on and off the keypad.
inline bool IsNavigationKey(std::uint16_t virtualKey) { return virtualKey >= 33 && virtualKey <= 46; }

} // namespace qtwindow
