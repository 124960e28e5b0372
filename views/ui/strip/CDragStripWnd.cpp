/*
 * Runs the drag as a small state machine: m_kind is set by a left press, steers the moves, and
 * returns to kStripNothing on release, right click or loss of focus. The virtual hooks supply what
 * was hit, the item's rectangle and the reaction, so a subclass handles no mouse events itself.
 * The hooks and m_press work in content pixels, while the outline in m_item stays in window pixels
 * because it is painted straight onto the widget.
 */
#include "views/ui/strip/CDragStripWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace views {

CDragStripWnd::CDragStripWnd(QWidget* parent) : widgets::CRollWnd(parent) {
  setMouseTracking(true);  // the sizing cursor shows over an edge before any press
  setFocusPolicy(Qt::ClickFocus);
}

BOOL CDragStripWnd::Create(QWidget* view, int x, int y, int width, int height, UINT style, bool horizontal) {
  m_vertical = !horizontal;
  return CreateWithScrollBars(view, x, y, width, height, style);
}

QRect CDragStripWnd::ClientRect() const {
  const int bar = (ScrollBarBits() & kVertScroll) ? ScrollBarExtent() : 0;
  // A window narrower than the bar's room gives width 0: 10 pixels with a 16-pixel bar would
  // otherwise make -6.
  return QRect(0, 0, std::max(width() - bar, 0), height());
}

std::int32_t CDragStripWnd::HitTest(int, int) { return kStripNothing; }
void CDragStripWnd::OnDragAction(int, int, int) {}
QRect CDragStripWnd::GetItemRect(int, int) { return {}; }

void CDragStripWnd::paintEvent(QPaintEvent* event) {
  widgets::CRollWnd::paintEvent(event);
  if (!m_outlineDrawn) return;
  // The outline inverts what lies under it, so it stays visible on any picture.
  QPainter painter(this);
  // Black is all zero bits, so its inverse is all ones and the XOR flips each colour bit
  // underneath.
  painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  // A one-pixel pen makes drawRect cover one pixel more each way; the cut keeps the outline inside
  // m_item, the area that update() repaints.
  painter.drawRect(m_item.adjusted(0, 0, -1, -1));
}

void CDragStripWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    CancelDrag();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const QPoint content = ContentPoint(event->position().toPoint());
  m_kind = static_cast<std::uint16_t>(StripHitKind(HitTest(content.x(), content.y())));
  if (m_kind == kStripNothing) return;
  if (m_kind == kStripMove) {
    const QRect item = GetItemRect(content.x(), content.y());
    // With the item's top at content 200, a press at 215 and the scroll origin at 60, m_grab.y()
    // is 15 and the outline starts at window 140; moving the mouse to window 170 puts it at 155.
    m_grab = content - item.topLeft();
    m_item = item.translated(-GetScrollOrigin());
  }
  m_press = content;
}

void CDragStripWnd::mouseMoveEvent(QMouseEvent* event) {
  const QPoint window = event->position().toPoint();
  const QPoint content = ContentPoint(window);
  if (m_kind == kStripNothing) {
    ShowCursorFor(content);
    return;
  }
  if (m_kind == kStripMove) {
    const QRect old = m_item;
    if (m_vertical) m_item.moveTop(window.y() - m_grab.y());
    else m_item.moveLeft(window.x() - m_grab.x());
    if (m_outlineDrawn) update(old);
    m_outlineDrawn = true;
    update(m_item);
  } else if (m_kind == kStripResize) {
    OnDragAction(kResizeStep, content.x(), content.y());
    // Moved only after the hook, which can thus take the step's length as its point less
    // PressPoint().
    m_press = content;
    update();
  }
}

void CDragStripWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || m_kind == kStripNothing) return;
  const QPoint content = ContentPoint(event->position().toPoint());
  // A release on the pressed point counts as a plain click and drops nothing.
  const bool dropped = m_kind == kStripMove && content != m_press;
  const bool moved = m_kind == kStripMove;
  // The drag is over before the hook runs, so a focus change caused by the drop finds nothing to
  // cancel.
  m_kind = kStripNothing;
  m_outlineDrawn = false;
  if (dropped) OnDragAction(kDropAfterMove, content.x(), content.y());
  if (moved) update();
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so no new
// drag starts.
void CDragStripWnd::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint content = ContentPoint(event->position().toPoint());
  if (StripHitKind(HitTest(content.x(), content.y())) == kStripResize)
    OnDragAction(kEdgeDoubleClick, content.x(), content.y());
}

void CDragStripWnd::focusOutEvent(QFocusEvent* event) {
  // Another window took over while the button was down: the drag ends without a drop.
  CancelDrag();
  widgets::CRollWnd::focusOutEvent(event);
}

// After this, moves with the button still down only set the cursor, and the release is ignored.
void CDragStripWnd::CancelDrag() {
  if (m_kind == kStripNothing) return;
  const bool moved = m_kind == kStripMove;
  m_kind = kStripNothing;
  m_outlineDrawn = false;
  if (moved) update();
}

void CDragStripWnd::ShowCursorFor(QPoint content) {
  if (StripHitKind(HitTest(content.x(), content.y())) == kStripResize)
    setCursor(m_vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
  else
    unsetCursor();
}

} // namespace views
