#pragma once
// CSongDropTarget: a widget's four drag events forwarded to the window that takes song data.
// The key state of the events' modifiers (Ctrl 8, Shift 4, Alt 0x20) goes along; the effect of
// a drop follows the keys: Ctrl copies, Alt links, Ctrl and Alt together merge (no action of
// Qt: the drop is accepted as a move), none moves. [UI thread]

#include "platform/com/GdiTypes.h"

#include <QPoint>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace views {

class ISongDropHandler {
 public:
  virtual ~ISongDropHandler() = default;
  /// The effect a drag entering at `point` (client coordinates) would have, 0 when refused.
  virtual DWORD OnDragEnter(const QMimeData& data, DWORD keyState, QPoint point) = 0;
  virtual DWORD OnDragOver(const QMimeData& data, DWORD keyState, QPoint point) = 0;
  virtual void OnDragLeave() = 0;
  /// Takes the data with `effect`; false when refused.
  virtual bool OnDrop(const QMimeData& data, DWORD effect, DWORD keyState, QPoint point) = 0;
};

/// The key state of Qt's modifiers.
DWORD KeyStateOf(Qt::KeyboardModifiers modifiers);
/// The drop effect the keys choose.
DWORD DropEffectOfKeys(DWORD keyState);

class CSongDropTarget {
 public:
  explicit CSongDropTarget(ISongDropHandler& handler) : m_handler(handler) {}
  void DragEnter(QDragEnterEvent* event);
  void DragMove(QDragMoveEvent* event);
  void DragLeave(QDragLeaveEvent* event);
  void Drop(QDropEvent* event);

 private:
  ISongDropHandler& m_handler;
};

} // namespace views
