#include "app/ui/KeyMapping.h"

#include "app/store/CShortcutGroup.h"
#include "platform/qtwindow/VirtualKeys.h"

namespace app {

QKeyCombination ToQtKey(std::uint8_t flags, std::uint16_t vk) {
  Qt::KeyboardModifiers modifiers;
  if (flags & FSHIFT) modifiers |= Qt::ShiftModifier;
  if (flags & FCONTROL) modifiers |= Qt::ControlModifier;
  if (flags & FALT) modifiers |= Qt::AltModifier;
  const auto [key, keypad] = qtwindow::QtKeyOfVirtualKey(vk);
  return QKeyCombination(keypad ? modifiers | Qt::KeypadModifier : modifiers, key);
}

bool FromQtKey(QKeyCombination key, std::uint8_t& flags, std::uint16_t& vk) {
  const Qt::KeyboardModifiers m = key.keyboardModifiers();
  const bool keypad = m & Qt::KeypadModifier;
  flags = FVIRTKEY | FNOINVERT;
  if (m & Qt::ShiftModifier) flags |= FSHIFT;
  if (m & Qt::ControlModifier) flags |= FCONTROL;
  if (m & Qt::AltModifier) flags |= FALT;
  vk = qtwindow::VirtualKeyOfQtKey(key.key(), keypad);
  // Shortcuts are made of keys, not of the modifiers alone.
  if (vk == 0 || vk == 16 || vk == 17 || vk == 18) return false;
  // Navigation keys off the keypad are the extended ones.
  if (!keypad && qtwindow::IsNavigationKey(vk)) flags |= kExtendedKey;
  return true;
}

} // namespace app
