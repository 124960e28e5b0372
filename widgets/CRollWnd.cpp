/*
 * Provides a scrolling pane: m_origin holds the content offset, ScrollContents changes it and
 * moves or repaints the pixels, and paintEvent fills the background before handing the clip to
 * Draw. The painter is not translated, so an override of Draw has to subtract the scroll origin
 * itself.
 */
#include "widgets/CRollWnd.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace widgets {

CRollWnd::CRollWnd(QWidget* parent) : QWidget(parent) {
  // The pane paints every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int CRollWnd::ScrollBarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

BOOL CRollWnd::CreateWithScrollBars(QWidget* parent, int x, int y, int width, int height, UINT style) {
  if (!parent) return FALSE;
  m_scrollBits = style & (kHorzScroll | kVertScroll);
  setParent(parent);
  MoveKeepingScrollBar(x, y, width, height);
  show();
  return TRUE;
}

void CRollWnd::MoveKeepingScrollBar(int x, int y, int width, int height) {
  setGeometry(x, y, width + ScrollBarExtent(), height);
}

void CRollWnd::SetBackgroundColour(const QColor& colour) {
  m_background = colour;
  update();
}

void CRollWnd::ScrollContents(int dx, int dy) {
  const QPoint old = m_origin;
  // The offset stops at 0 but has no upper limit here; stopping at the content's end is up to the
  // caller.
  const QPoint now(std::max(old.x() + dx, 0), std::max(old.y() + dy, 0));
  if (now == old) return;
  m_origin = now;
  // Pixels move against the origin: going from y = 0 to 10 shifts them by -10. After a shift of
  // the full width or height nothing shown can be reused.
  const QPoint moved = old - now;
  if (std::abs(moved.x()) < width() && std::abs(moved.y()) < height()) {
    // Moves the pixels shown and repaints only the strip uncovered.
    scroll(moved.x(), moved.y());
  } else {
    update();
  }
}

RECT CRollWnd::ClampToClient(const RECT& rect) const {
  const LONG right = width();
  const LONG bottom = height();
  RECT out = rect;
  // Coordinates outside land just beyond the edge: at width 100, left 250 becomes 101 and left -30
  // becomes -1. A negative bottom becomes 0 instead.
  if (out.left < 0) out.left = -1;
  if (out.top < 0) out.top = -1;
  if (out.right < 0) out.right = -1;
  if (out.left > right) out.left = right + 1;
  if (out.right > right) out.right = right + 1;
  if (out.top > bottom) out.top = bottom + 1;
  if (out.bottom > bottom) out.bottom = bottom + 1;
  else if (out.bottom < 0) out.bottom = 0;
  return out;
}

void CRollWnd::Draw(QPainter&, const QRect&) {}

void CRollWnd::paintEvent(QPaintEvent* event) {
  // Qt paints into the window's back buffer already, so no memory bitmap of our own is needed.
  QPainter painter(this);
  const QRect clip = event->rect();
  painter.setClipRect(clip);
  // Qt does not erase an opaque widget, so without this fill old pixels would remain wherever Draw
  // paints nothing.
  painter.fillRect(clip, m_background);
  Draw(painter, clip);
}

} // namespace widgets
