/*
 * Keeps the feedback rectangles in content coordinates and converts them to window coordinates for
 * each update and paint, so they follow the scroll position. Drag points either scroll the window
 * or go on to the derived class.
 */
#include "views/ui/CDropRollWnd.h"

#include <QPainter>

namespace views {

// RECT excludes its right and bottom edges while QRect's corner points are included, hence the -
// 1.
QRect CDropRollWnd::ClientRectOf(const RECT& content) const {
  const QPoint origin = GetScrollOrigin();
  return QRect(QPoint(content.left, content.top), QPoint(content.right - 1, content.bottom - 1))
      .translated(-origin);
}

void CDropRollWnd::SetFeedback(std::vector<RECT> rects) {
  // The old places must be marked before the list is replaced, or their outlines would stay on
  // screen.
  for (const RECT& r : m_feedback) update(ClientRectOf(r));
  m_feedback = std::move(rects);
  for (const RECT& r : m_feedback) update(ClientRectOf(r));
}

void CDropRollWnd::OnDragLeave() { SetFeedback({}); }

void CDropRollWnd::DragAutoScroll(DWORD keyState, int x, int y) {
  // In a window 200 pixels wide, x from 10 to 189 is inside; 9 scrolls left and 190 right, if
  // there is a horizontal bar.
  const QRect inner = rect().adjusted(kAutoScrollMargin, kAutoScrollMargin, -kAutoScrollMargin,
                                      -kAutoScrollMargin);
  std::uint32_t directions = 0;
  if (ScrollBarBits() & kHorzScroll) {
    if (x < inner.left()) directions |= kScrollLeft;
    else if (x > inner.right()) directions |= kScrollRight;
  }
  if (ScrollBarBits() & kVertScroll) {
    if (y < inner.top()) directions |= kScrollUp;
    else if (y > inner.bottom()) directions |= kScrollDown;
  }
  if (!directions) {
    DragOverAt(keyState, x, y);
    return;
  }
  OnDragLeave();
  AutoScroll(directions);
}

void CDropRollWnd::AutoScroll(std::uint32_t) {}

void CDropRollWnd::DragOverAt(DWORD, int, int) {}

void CDropRollWnd::DrawFeedback(QPainter& painter, const QRect& clip) const {
  if (m_feedback.empty()) return;
  painter.save();
  // XOR with white inverts the pixels, so the outline shows on any colour.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // Every other pixel, as a focus rectangle.
  QPen dotted(Qt::white, 1);
  dotted.setDashPattern({1.0, 1.0});
  painter.setPen(dotted);
  painter.setBrush(Qt::NoBrush);
  for (const RECT& r : m_feedback) {
    const QRect place = ClientRectOf(r);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height.
    if (place.intersects(clip)) painter.drawRect(place.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

} // namespace views
