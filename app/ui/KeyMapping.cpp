/*
 * Converts shortcuts between the stored form and Qt's key combinations. FromQtKey works out the
 * code and the extended mark, then leaves the flags to FromKeyMessage, so a shortcut gets the same
 * stored form from either source.
 */
#include "app/ui/KeyMapping.h"

#include "app/store/CShortcutGroup.h"
#include "platform/qtwindow/VirtualKeys.h"

namespace app {

// The keypad modifier follows from the virtual-key code alone; kExtendedKey in the flags is not
// read here.
QKeyCombination ToQtKey(std::uint8_t flags, std::uint16_t vk) {
  Qt::KeyboardModifiers modifiers;
  if (flags & FSHIFT) modifiers |= Qt::ShiftModifier;
  if (flags & FCONTROL) modifiers |= Qt::ControlModifier;
  if (flags & FALT) modifiers |= Qt::AltModifier;
  const auto [key, keypad] = qtwindow::QtKeyOfVirtualKey(vk);
  return QKeyCombination(keypad ? modifiers | Qt::KeypadModifier : modifiers, key);
}

bool FromKeyMessage(std::uint16_t messageKey, bool extended, Qt::KeyboardModifiers m,
                    std::uint8_t& flags, std::uint16_t& vk) {
  flags = FVIRTKEY | FNOINVERT;
  if (m & Qt::ShiftModifier) flags |= FSHIFT;
  if (m & Qt::ControlModifier) flags |= FCONTROL;
  if (m & Qt::AltModifier) flags |= FALT;
  if (extended) flags |= kExtendedKey;
  // Flags and code are written even when the result is false, so callers must go by the result.
  vk = messageKey;
  // Shortcuts are made of keys, not of the modifiers alone.
  return vk != 0 && vk != 16 && vk != 17 && vk != 18;
}

bool FromQtKey(QKeyCombination key, std::uint8_t& flags, std::uint16_t& vk) {
  const bool keypad = key.keyboardModifiers() & Qt::KeypadModifier;
  const std::uint16_t code = qtwindow::VirtualKeyOfQtKey(key.key(), keypad);
  // Navigation keys off the keypad are the extended ones.
  return FromKeyMessage(code, !keypad && qtwindow::IsNavigationKey(code), key.keyboardModifiers(), flags, vk);
}

} // namespace app
