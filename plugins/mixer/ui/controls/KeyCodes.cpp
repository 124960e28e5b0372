/*
 * Translates Qt key events into the virtual key codes and the flags word that controls pass to
 * their key hooks.
 */
#include "plugins/mixer/ui/controls/KeyCodes.h"

#include <QKeyEvent>

namespace mixerui {

UINT VirtualKey(const QKeyEvent& event) {
  const int key = event.key();
  // Qt numbers these keys by their upper-case ASCII codes, so they pass unchanged: Qt::Key_A is
  // 0x41.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<UINT>(key);
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    default: return 0;
  }
}

UINT KeyFlags(const QKeyEvent& event) { return event.isAutoRepeat() ? (1u << 30) : 0u; }

} // namespace mixerui
