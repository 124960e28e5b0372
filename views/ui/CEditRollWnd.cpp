/*
 * Keeps a position line and a time selection over a scrolled roll, and snaps mouse positions to
 * the song's grid. m_timeLine holds a scroll x of its own beside the widget's scroll origin, and
 * the methods bring the two together after a zoom, a scroll or a followed position. Both overlays
 * are inverted onto the pixels already there, so a subclass paints its content before it calls
 * Draw. Small changes invalidate just the strips they touch; a new zoom repaints the whole widget.
 */
#include "views/ui/CEditRollWnd.h"

#include "views/model/PaneRect.h"
#include "views/model/TimeGrid.h"
#include "views/ui/CBlkDoc.h"
#include "views/ui/ColorRef.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace views {

namespace {

// The position line's two pens, inverting the background by these.
constexpr COLORREF kPositionPen1 = 0x4BB4FF;
constexpr COLORREF kPositionPen2 = 0x918585;
constexpr COLORREF kSelectionXor = 0xD5FF00;
// The bottom a new range starts with, until SetSelectionBottom gives another.
constexpr std::int32_t kRangeBottom = 65535;

} // namespace

CEditRollWnd::CEditRollWnd(CBlkDoc* blockDoc, song::CVelmoDoc& song, QWidget* parent)
    : CDropRollWnd(parent), m_blockDoc(blockDoc), m_song(song), m_grid(kDefaultGridCode) {}

int CEditRollWnd::SelectTool(int index) {
  m_tool = index >= 0 && index < kToolCount ? index : 0;
  return m_tool;
}

void CEditRollWnd::SetTicksPerPixel(std::uint16_t ticksPerPixel) {
  m_timeLine.SetTicksPerPixel(ticksPerPixel);
  // Still the origin of the old zoom, since only the time line has changed so far. With an origin
  // of 400 and a new scroll x of 200, the contents scroll by -200.
  const QPoint origin = GetScrollOrigin();
  // The time line moved its scroll x to keep the left edge's tick; the pixels all change.
  CDropRollWnd::ScrollContents(m_timeLine.ScrollX() - origin.x(), 0);
  update();
}

void CEditRollWnd::SetZoomY(std::uint16_t zoom) {
  m_zoomY = zoom;
  update();
}

// Bit 0 of the transport state means playing. Without a block document, or when the state can't be
// read, the answer is false.
bool CEditRollWnd::Playing() const {
  DWORD bits = 0;
  return m_blockDoc && m_blockDoc->GetTransport(bits) && (bits & 1);
}

void CEditRollWnd::UpdateLineAt(std::int32_t contentX) {
  // Two pixels wide, because the line is drawn at x and x + 1.
  update(contentX - GetScrollOrigin().x(), 0, 2, height());
}

void CEditRollWnd::SetPosition(std::int32_t tick) {
  // Both old values are read first, because the time line's SetPosition may change them.
  const std::int32_t oldX = m_timeLine.PositionX();
  const std::int32_t oldScroll = m_timeLine.ScrollX();
  const PositionAction action = m_timeLine.SetPosition(tick, Playing());
  switch (action.kind) {
    case PositionAction::None:
      return;
    case PositionAction::MoveLine:
      UpdateLineAt(oldX);
      UpdateLineAt(m_timeLine.PositionX());
      return;
    case PositionAction::ScrollBy:
      // The old line is invalidated before the scroll, while the origin still matches oldX; the
      // new one after it, against the new origin.
      UpdateLineAt(oldX);
      CDropRollWnd::ScrollContents(m_timeLine.ScrollX() - oldScroll, 0);
      UpdateLineAt(m_timeLine.PositionX());
      return;
    case PositionAction::Repaint:
      CDropRollWnd::ScrollContents(m_timeLine.ScrollX() - GetScrollOrigin().x(), 0);
      update();
      return;
  }
}

std::uint32_t CEditRollWnd::GetGridTicks(std::int32_t tick) const {
  // The qualifier is needed: inside the class the plain name finds this member and hides the free
  // function.
  return views::GetGridTicks(m_song, m_grid, tick);
}

std::int32_t CEditRollWnd::SnapToGrid(std::int32_t tick) const {
  return views::SnapToGrid(m_song, m_grid, tick);
}

std::int32_t CEditRollWnd::SnappedX(int clientX) const {
  // Client x to content x to tick, then snapped and turned back, so the result is a content
  // coordinate.
  return TickToX(SnapToGrid(XToTick(clientX + GetScrollOrigin().x())));
}

void CEditRollWnd::UpdateContentRect(const RECT& content) {
  if (IsEmptyRect(content)) return;
  const QPoint origin = GetScrollOrigin();
  const RECT client{content.left - origin.x(), content.top - origin.y(),
                    content.right - origin.x(), content.bottom - origin.y()};
  // Right and bottom are exclusive here, so the differences below are the width and height. A
  // range wholly off screen repaints nothing.
  const RECT shown = IntersectRects(client, RECT{0, 0, width(), height()});
  if (!IsEmptyRect(shown))
    update(QRect(shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top));
}

void CEditRollWnd::ClearSelectionRange() {
  // Repainted before the reset, which loses the rectangle. A range of no width was never drawn and
  // needs no repaint.
  if (m_selection.right > m_selection.left) UpdateContentRect(m_selection);
  m_selection = {-1, -1, -1, -1};
  m_anchor = {-1, -1};
}

void CEditRollWnd::SelectRange(int x, int, int mode) {
  switch (mode) {
    case kRangeStart: {
      ClearSelectionRange();
      const std::int32_t snapped = SnappedX(x);
      m_anchor = {snapped, 0};
      m_selection = {snapped, 0, snapped, kRangeBottom};
      return;
    }
    case kRangeExtend: {
      // An extend without a start before it is ignored.
      if (m_selection.left < 0) return;
      const RECT old = m_selection;
      const std::int32_t snapped = SnappedX(x);
      // The anchor stays put while the mouse may cross it: with the anchor at 100, a snapped x of
      // 40 gives 40 to 100, and then 160 gives 100 to 160.
      m_selection.left = std::min(m_anchor.x(), snapped);
      m_selection.right = std::max(m_anchor.x(), snapped);
      // The union also covers the strip that a shrinking range leaves behind.
      UpdateContentRect(UnionRects(old, m_selection));
      return;
    }
    case kRangeEnd:
      // SelectInRect runs while m_selection still holds the range. A range of no width, as after a
      // plain click, selects nothing.
      if (m_selection.right > m_selection.left) SelectInRect();
      ClearSelectionRange();
      return;
    case kRangeCancel:
      ClearSelectionRange();
      return;
  }
}

COLORREF CEditRollWnd::GetSelectionColour() const {
  // On a white background this gives 0xFFFFFF ^ 0xD5FF00 = 0x2A00FF, and inverting white by that
  // in DrawSelection shows 0xD5FF00.
  return ToColorRef(BackgroundColour()) ^ kSelectionXor;
}

void CEditRollWnd::ScrollContents(int dx, int dy) {
  CDropRollWnd::ScrollContents(dx, dy);
  // Takes the origin as the base class left it, instead of adding dx to the old scroll x.
  m_timeLine.SetScrollX(GetScrollOrigin().x());
}

void CEditRollWnd::resizeEvent(QResizeEvent* event) {
  m_timeLine.SetClientWidth(event->size().width());
  CDropRollWnd::resizeEvent(event);
}

void CEditRollWnd::DrawSelection(QPainter& painter, const QRect& clip) const {
  if (m_selection.left < 0 || m_selection.right <= m_selection.left) return;
  const QPoint origin = GetScrollOrigin();
  // A QRect made from two points includes both corners, hence the - 1 on the exclusive right and
  // bottom.
  const QRect range = QRect(QPoint(m_selection.left, m_selection.top),
                            QPoint(m_selection.right - 1, m_selection.bottom - 1))
                          .translated(-origin)
                          .intersected(clip);
  if (range.isEmpty()) return;
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // Inverting the background by its selection colour leaves the range's own colour there.
  painter.fillRect(range, FromColorRef(GetSelectionColour()));
  painter.restore();
}

void CEditRollWnd::DrawPositionLine(QPainter& painter, const QRect& clip) const {
  const int x = m_timeLine.PositionX() - GetScrollOrigin().x();
  if (x < clip.left()) return;
  const COLORREF background = ToColorRef(BackgroundColour());
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(FromColorRef(background ^ kPositionPen1));
  painter.drawLine(x, clip.top(), x, clip.bottom());
  painter.setPen(FromColorRef(background ^ kPositionPen2));
  painter.drawLine(x + 1, clip.top(), x + 1, clip.bottom());
  painter.restore();
}

void CEditRollWnd::Draw(QPainter& painter, const QRect& clip) {
  DrawPositionLine(painter, clip);
  DrawSelection(painter, clip);
  DrawFeedback(painter, clip);
}

} // namespace views
