/*
 * Translates between Qt keys and virtual-key codes in both directions. Letters, digits and
 * function keys are worked out by arithmetic on contiguous ranges; the rest is looked up in one
 * table that both functions scan. The way there and back can lose detail: keypad Enter becomes 13,
 * which comes back as Return off the keypad.
 */
#include "platform/qtwindow/VirtualKeys.h"

namespace qtwindow {

namespace {

struct KeyPair {
  std::uint16_t virtualKey;
  Qt::Key qt;
  // Tells apart keys that Qt names alike: Key_Minus is 109 on the keypad and 189 off it.
  bool keypad;
};

// Keys whose codes do not follow from a range.
constexpr KeyPair kKeys[] = {
    {8, Qt::Key_Backspace, false},   {9, Qt::Key_Tab, false},       {13, Qt::Key_Return, false},
    {16, Qt::Key_Shift, false},      {17, Qt::Key_Control, false},  {18, Qt::Key_Alt, false},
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

// Letters come first and ignore `keypad`, as their Qt values equal their codes. Key_Plus or
// Key_Asterisk off the keypad matches no row and gives 0.
std::uint16_t VirtualKeyOfQtKey(int key, bool keypad) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint16_t>(key);
  // Keypad 5 gives 96 + 5 = 101; the 5 of the main row keeps its own value, 53.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint16_t>(keypad ? 96 + key - Qt::Key_0 : key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<std::uint16_t>(112 + key - Qt::Key_F1);
  if (key == Qt::Key_Enter) return 13;
  for (const KeyPair& k : kKeys) {
    if (k.qt != key) continue;
    // The keypad's operators have codes of their own; the navigation keys are the same on and
    // off the keypad.
    if (k.keypad != keypad && !IsNavigationKey(k.virtualKey)) continue;
    return k.virtualKey;
  }
  return 0;
}

// Navigation codes come back as off the keypad, whichever key produced them.
std::pair<Qt::Key, bool> QtKeyOfVirtualKey(std::uint16_t vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return {static_cast<Qt::Key>(vk), false};
  if (vk >= 96 && vk <= 105) return {static_cast<Qt::Key>(Qt::Key_0 + vk - 96), true};
  // 116 gives Key_F1 + 4, which is F5; 135 is F24.
  if (vk >= 112 && vk <= 135) return {static_cast<Qt::Key>(Qt::Key_F1 + vk - 112), false};
  for (const KeyPair& k : kKeys)
    if (k.virtualKey == vk) return {k.qt, k.keypad};
  return {Qt::Key_unknown, false};
}

} // namespace qtwindow
