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

/// The stored form of a key message's key: its virtual-key code, whether the message marks it
/// extended, and the modifiers held when it came; false as for FromQtKey.
bool FromKeyMessage(std::uint16_t messageKey, bool extended, Qt::KeyboardModifiers modifiers,
                    std::uint8_t& flags, std::uint16_t& virtualKey);

} // namespace app
