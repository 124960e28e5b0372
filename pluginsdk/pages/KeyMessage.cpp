/*
 * Translates one Qt key event into the Windows messages a page expects, building the key message
 * first and deriving the character message from it.
 */
#include "pluginsdk/pages/KeyMessage.h"

#include "platform/qtwindow/VirtualKeys.h"

#include <QKeyEvent>

namespace pluginpages {
namespace {

constexpr LPARAM kReleasedBits = static_cast<LPARAM>(0xC0000000u);
constexpr LPARAM kAltBit = 1 << 29;

} // namespace

UINT VirtualKeyOf(const QKeyEvent& event) {
  if (const std::uint16_t code = qtwindow::VirtualKeyOfQtKey(event.key(), event.modifiers() & Qt::KeypadModifier))
    return code;
  return event.nativeVirtualKey();
}

KeyMessages MessagesOf(const QKeyEvent& event, HWND target) {
  KeyMessages out;
  const bool alt = event.modifiers() & Qt::AltModifier;
  const bool press = event.type() == QEvent::KeyPress;
  const UINT virtualKey = VirtualKeyOf(event);
  // Navigation keys off the keypad are the extended ones.
  const bool extended = !(event.modifiers() & Qt::KeypadModifier) && qtwindow::IsNavigationKey(virtualKey);
  // The low bits hold a repeat count of 1. Releasing the right arrow off the keypad without Alt
  // gives 1 | 0x01000000 | 0xC0000000 = 0xC1000001.
  LPARAM lParam = 1 | (alt ? kAltBit : 0) | (extended ? kExtendedKeyBit : 0) | (press ? 0 : kReleasedBits);
  MSG key{};
  key.hwnd = target;
  key.message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  key.wParam = virtualKey;
  key.lParam = lParam;
  out.messages[out.count++] = key;
  const QString text = event.text();
  // Control characters and DEL, such as the text of Enter or Backspace, give no character message.
  // Only the first UTF-16 unit is looked at.
  if (press && !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F) {
    MSG character = key;
    character.message = alt ? WM_SYSCHAR : WM_CHAR;
    character.wParam = text.at(0).unicode();
    out.messages[out.count++] = character;
  }
  return out;
}

} // namespace pluginpages
