/*
 * Translates Qt drag events into the handler's terms and its answers back into Qt drop actions.
 * While the drag moves, the handler chooses the effect; at the drop, the keys held then decide it
 * and the handler can just accept or refuse.
 */
#include "views/ui/clipboard/CSongDropTarget.h"

#include "views/model/BlockDrop.h"
#include "views/ui/PaneTools.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

namespace views {

namespace {

Qt::DropAction ActionOf(DWORD effect) {
  if (effect == kDropCopy) return Qt::CopyAction;
  if (effect == kDropLink) return Qt::LinkAction;
  // Move and merge both end here, as Qt has no merge action.
  return Qt::MoveAction;
}

/// Accepts the event with the effect's action, or ignores it for 0.
void Answer(QDropEvent* event, DWORD effect) {
  if (!effect) {
    event->ignore();
    return;
  }
  // The action is set explicitly because accept() alone would keep the one Qt had chosen.
  event->setDropAction(ActionOf(effect));
  event->accept();
}

} // namespace

DWORD KeyStateOf(Qt::KeyboardModifiers modifiers) {
  DWORD keys = 0;
  if (modifiers & Qt::ControlModifier) keys |= kKeyCtrl;
  if (modifiers & Qt::ShiftModifier) keys |= kKeyShift;
  if (modifiers & Qt::AltModifier) keys |= kKeyAlt;
  return keys;
}

// Ctrl with Alt is tested before Alt alone, or merge could not be reached: 0x28 gives merge, 0x20
// link, 8 copy. Shift has no influence, so 4 gives move.
DWORD DropEffectOfKeys(DWORD keyState) {
  const bool ctrl = keyState & kKeyCtrl, alt = keyState & kKeyAlt;
  if (ctrl && alt) return kDropMerge;
  if (alt) return kDropLink;
  return ctrl ? kDropCopy : kDropMove;
}

void CSongDropTarget::DragEnter(QDragEnterEvent* event) {
  const DWORD keys = KeyStateOf(event->modifiers());
  if (!event->mimeData()) return event->ignore();
  Answer(event, m_handler.OnDragEnter(*event->mimeData(), keys, event->position().toPoint()));
}

void CSongDropTarget::DragMove(QDragMoveEvent* event) {
  const DWORD keys = KeyStateOf(event->modifiers());
  if (!event->mimeData()) return event->ignore();
  Answer(event, m_handler.OnDragOver(*event->mimeData(), keys, event->position().toPoint()));
}

void CSongDropTarget::DragLeave(QDragLeaveEvent*) { m_handler.OnDragLeave(); }

void CSongDropTarget::Drop(QDropEvent* event) {
  const DWORD keys = KeyStateOf(event->modifiers());
  const DWORD effect = DropEffectOfKeys(keys);
  // Missing data is tested first, so the handler never gets a null reference.
  if (!event->mimeData() ||
      !m_handler.OnDrop(*event->mimeData(), effect, keys, event->position().toPoint()))
    return event->ignore();
  Answer(event, effect);
}

} // namespace views
