#include "pluginhost/ui/KeyMessage.h"

#include <QKeyEvent>

namespace pluginui {
namespace {

struct KeyCode {
  int qt;
  UINT virtualKey;
};

// Keys whose codes do not follow from a range.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},   {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36},     {Qt::Key_Left, 37},   {Qt::Key_Up, 38},     {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},     {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
};

constexpr LPARAM kReleasedBits = static_cast<LPARAM>(0xC0000000u);
constexpr LPARAM kAltBit = 1 << 29;

} // namespace

UINT VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>(key);
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<UINT>((event.modifiers() & Qt::KeypadModifier) ? 96 + key - Qt::Key_0 : key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<UINT>(112 + key - Qt::Key_F1);
  for (const KeyCode& k : kKeys)
    if (k.qt == key) return k.virtualKey;
  return event.nativeVirtualKey();
}

KeyMessages MessagesOf(const QKeyEvent& event, HWND target) {
  KeyMessages out;
  const bool alt = event.modifiers() & Qt::AltModifier;
  const bool press = event.type() == QEvent::KeyPress;
  LPARAM lParam = 1 | (alt ? kAltBit : 0) | (press ? 0 : kReleasedBits);
  MSG key{};
  key.hwnd = target;
  key.message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  key.wParam = VirtualKeyOf(event);
  key.lParam = lParam;
  out.messages[out.count++] = key;
  const QString text = event.text();
  if (press && !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F) {
    MSG character = key;
    character.message = alt ? WM_SYSCHAR : WM_CHAR;
    character.wParam = text.at(0).unicode();
    out.messages[out.count++] = character;
  }
  return out;
}

} // namespace pluginui
