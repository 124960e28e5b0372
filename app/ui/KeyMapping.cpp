#include "app/ui/KeyMapping.h"

#include "app/store/CShortcutGroup.h"

namespace app {

namespace {

struct KeyPair {
  std::uint16_t virtualKey;
  Qt::Key qt;
  bool keypad;
};

// Keys whose codes do not follow from a range.
constexpr KeyPair kKeys[] = {
    {8, Qt::Key_Backspace, false},   {9, Qt::Key_Tab, false},       {13, Qt::Key_Return, false},
    {19, Qt::Key_Pause, false},      {20, Qt::Key_CapsLock, false}, {27, Qt::Key_Escape, false},
    {32, Qt::Key_Space, false},      {33, Qt::Key_PageUp, false},   {34, Qt::Key_PageDown, false},
    {35, Qt::Key_End, false},        {36, Qt::Key_Home, false},     {37, Qt::Key_Left, false},
    {38, Qt::Key_Up, false},         {39, Qt::Key_Right, false},    {40, Qt::Key_Down, false},
    {45, Qt::Key_Insert, false},     {46, Qt::Key_Delete, false},   {106, Qt::Key_Asterisk, true},
    {107, Qt::Key_Plus, true},       {109, Qt::Key_Minus, true},    {110, Qt::Key_Period, true},
    {111, Qt::Key_Slash, true},      {144, Qt::Key_NumLock, false}, {145, Qt::Key_ScrollLock, false},
    {186, Qt::Key_Semicolon, false}, {187, Qt::Key_Equal, false},   {188, Qt::Key_Comma, false},
    {189, Qt::Key_Minus, false},     {190, Qt::Key_Period, false},  {191, Qt::Key_Slash, false},
    {192, Qt::Key_QuoteLeft, false}, {219, Qt::Key_BracketLeft, false},
    {220, Qt::Key_Backslash, false}, {221, Qt::Key_BracketRight, false},
    {222, Qt::Key_Apostrophe, false},
};

} // namespace

QKeyCombination ToQtKey(std::uint8_t flags, std::uint16_t vk) {
  Qt::KeyboardModifiers modifiers;
  if (flags & FSHIFT) modifiers |= Qt::ShiftModifier;
  if (flags & FCONTROL) modifiers |= Qt::ControlModifier;
  if (flags & FALT) modifiers |= Qt::AltModifier;
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return QKeyCombination(modifiers, static_cast<Qt::Key>(vk));
  if (vk >= 96 && vk <= 105) return QKeyCombination(modifiers | Qt::KeypadModifier, static_cast<Qt::Key>(Qt::Key_0 + vk - 96));
  if (vk >= 112 && vk <= 135) return QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_F1 + vk - 112));
  for (const KeyPair& k : kKeys)
    if (k.virtualKey == vk) return QKeyCombination(k.keypad ? modifiers | Qt::KeypadModifier : modifiers, k.qt);
  return QKeyCombination(modifiers, Qt::Key_unknown);
}

bool FromQtKey(QKeyCombination key, std::uint8_t& flags, std::uint16_t& vk) {
  const Qt::KeyboardModifiers m = key.keyboardModifiers();
  const int code = key.key();
  const bool keypad = m & Qt::KeypadModifier;
  flags = FVIRTKEY | FNOINVERT;
  if (m & Qt::ShiftModifier) flags |= FSHIFT;
  if (m & Qt::ControlModifier) flags |= FCONTROL;
  if (m & Qt::AltModifier) flags |= FALT;
  if (code >= Qt::Key_A && code <= Qt::Key_Z) return vk = static_cast<std::uint16_t>(code), true;
  if (code >= Qt::Key_0 && code <= Qt::Key_9)
    return vk = static_cast<std::uint16_t>(keypad ? 96 + code - Qt::Key_0 : code), true;
  if (code >= Qt::Key_F1 && code <= Qt::Key_F24) return vk = static_cast<std::uint16_t>(112 + code - Qt::Key_F1), true;
  if (code == Qt::Key_Enter) return vk = 13, true;
  for (const KeyPair& k : kKeys) {
    if (k.qt != code) continue;
    // The keypad's operators have codes of their own; navigation keys off the keypad are the
    // extended ones.
    const bool navigation = k.virtualKey >= 33 && k.virtualKey <= 46;
    if (k.keypad != keypad && !navigation) continue;
    vk = k.virtualKey;
    if (!keypad && navigation) flags |= kExtendedKey;
    return true;
  }
  return false;
}

} // namespace app
