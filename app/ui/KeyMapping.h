#pragma once
// Keys as the system store keeps them (virtual-key codes with accelerator flags) and as Qt
// reports them.

#include <QKeyCombination>

#include <cstdint>

namespace app {

/// The Qt key of a stored shortcut; Qt::Key_unknown for a key Qt has no name for.
QKeyCombination ToQtKey(std::uint8_t flags, std::uint16_t virtualKey);

/// The stored form of a Qt key (FVIRTKEY | FNOINVERT and the modifiers; the extended flag for
/// navigation keys off the keypad); false for a key without a virtual-key code.
bool FromQtKey(QKeyCombination key, std::uint8_t& flags, std::uint16_t& virtualKey);

} // namespace app
