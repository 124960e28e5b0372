#pragma once
// The keyboard messages a page's TranslateAccelerator reads, made from a Qt key event: a press
// gives a key-down message (system key-down with Alt) and, when it types a character, the
// character message after it; a release gives a key-up message. Navigation keys off the keypad
// carry the extended-key bit (24) in the key messages. [UI thread]

#include "platform/com/PropertyPage.h"

class QKeyEvent;

namespace pluginpages {

inline constexpr UINT WM_KEYDOWN = 0x100;
inline constexpr UINT WM_KEYUP = 0x101;
inline constexpr UINT WM_CHAR = 0x102;
inline constexpr UINT WM_SYSKEYDOWN = 0x104;
inline constexpr UINT WM_SYSKEYUP = 0x105;
inline constexpr UINT WM_SYSCHAR = 0x106;
inline constexpr LPARAM kExtendedKeyBit = 1 << 24;

/// Up to two messages of one key event, in delivery order.
struct KeyMessages {
  MSG messages[2];
  int count = 0;
};

/// The virtual-key code of the event's key (letters upper case, the keypad's digits 96 to
/// 105, F1 at 112); the platform's code for keys without one here, 0 for none.
UINT VirtualKeyOf(const QKeyEvent& event);

/// The messages of `event` addressed to `target`.
KeyMessages MessagesOf(const QKeyEvent& event, HWND target);

} // namespace pluginpages
