#pragma once
// CDragStripWnd: the base of the strips whose items can be dragged to a new place or resized
// by their edge (the "Trk" strip and the column title bar of the parameter view). A press asks
// HitTest what lies under it: a move drag shows the item's outline, inverted, following the
// mouse along the strip and drops it where the button comes up; a resize drag reports every
// step. Points handed to the hooks are content pixels: window pixels plus the scroll origin.
// While the button is held, Qt sends the strip every mouse event, outside it too. [UI thread]

#include "views/model/TrkStripHits.h"
#include "widgets/CRollWnd.h"

#include <cstdint>

namespace views {

class CDragStripWnd : public widgets::CRollWnd {
 public:
  /// The phases OnDragAction reports.
  enum DragPhase : int { kDropAfterMove = 0, kResizeStep = 1, kEdgeDoubleClick = 2 };

  explicit CDragStripWnd(QWidget* parent = nullptr);

  /// Makes the strip a shown child of `view` at (x, y), `width` x `height` plus the room of a
  /// vertical bar, keeping the scroll-bar bits of `style`; vertical unless `horizontal`.
  /// 1 on success.
  BOOL Create(QWidget* view, int x, int y, int width, int height, UINT style, bool horizontal);

  bool IsVertical() const { return m_vertical; }
  /// The drag running: kStripMove, kStripResize, or kStripNothing.
  std::uint16_t DragKind() const { return m_kind; }
  /// The client area the strip draws in: the window less the room kept for a vertical bar.
  QRect ClientRect() const;

 protected:
  /// What lies at content (x, y): the drag kind in the low 16 bits; the base answers none.
  virtual std::int32_t HitTest(int x, int y);
  /// A drop after a move, a resize step or a double click on an edge at content (x, y); the
  /// base does nothing.
  virtual void OnDragAction(int phase, int x, int y);
  /// The rectangle (content pixels) of the item at content (x, y); the base answers an empty one.
  virtual QRect GetItemRect(int x, int y);

  /// Ends a running drag without a drop; repaints after a move.
  void CancelDrag();
  /// Where the drag was pressed, or for a resize where its last step was (content pixels).
  QPoint PressPoint() const { return m_press; }
  /// The content point of a window point.
  QPoint ContentPoint(QPoint window) const { return window + GetScrollOrigin(); }

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowCursorFor(QPoint content);

  bool m_vertical = true;
  bool m_outlineDrawn = false;
  std::uint16_t m_kind = kStripNothing;
  QPoint m_press;  ///< content pixels
  QPoint m_grab;   ///< from the item's top-left corner
  QRect m_item;    ///< window pixels: where the outline stands
};

} // namespace views
