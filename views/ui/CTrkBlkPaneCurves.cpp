// The pencil's controller curves: the drag from the press point to the release point over the
// track's row gives the shape its two ends, the height in the row the value.
#include "views/ui/CTrkBlkPane.h"

#include "views/model/CurveEvents.h"
#include "views/model/TrackRows.h"
#include "views/ui/ITrackViewFrame.h"
#include "widgets/CDragTracker.h"

namespace views {

// A true result only says that the drag has started: the curve is inserted by the callback given
// to Track, which may still cancel or fail. False means nothing was started, because the track
// shows neither controller nor pitch bend, or no shape came from the frame's curve type.
bool CTrkBlkPane::DrawCurve(const BlockHit& hit) {
  const auto display = m_refresh.Displays().find(hit.track);
  if (display == m_refresh.Displays().end() ||
      !(display->second.flags & (kDisplayController | kDisplayPitchBend)))
    return false;
  std::shared_ptr<CCurveShape> shape = m_frame ? CreateCurveShape(m_frame->CurveType()) : nullptr;
  if (!shape) return false;
  const QPoint origin = GetScrollOrigin();
  const QPoint press = m_press;
  // This raw pointer is valid only while the shape lives; the completion callback holds the
  // shared_ptr, so that capture must stay even where freehand alone is used.
  auto* freehand = dynamic_cast<CFreehandShape*>(shape.get());
  auto end = std::make_shared<QPoint>(press);
  if (freehand) freehand->AddPoint(press.x(), press.y());
  m_tracker = std::make_unique<widgets::CDragTracker>(
      this, rect(), widgets::CDragTracker::kLeft | widgets::CDragTracker::kRight,
      [this](UINT outside) { AutoScroll(outside); },
      [this, press, end, freehand](int x, int y) {
        *end = {x, y};
        if (freehand && rect().contains(*end)) freehand->AddPoint(x, y);
        const QPoint content = GetScrollOrigin();
        // The right and bottom sides of a RECT are exclusive, so the 1 added keeps a box one pixel
        // wide and high when the mouse is still on the press point.
        SetFeedback({RECT{std::min(press.x(), x) + content.x(), std::min(press.y(), y) + content.y(),
                          std::max(press.x(), x) + content.x() + 1, std::max(press.y(), y) + content.y() + 1}});
        ShowPositionText(XToTick(content.x() + x));
      });
  // The display is copied because the callback must not depend on a map iterator that a refresh
  // during the drag could invalidate.
  const TrackDisplay shown = display->second;
  m_tracker->Track([this, hit, shape, end, press, origin, shown, freehand](int result) {
    OnDragLeave();
    if (result != 1) return;
    QPoint from = press, to = *end;
    if (freehand && !freehand->Empty()) {
      // The free-hand curve runs from its leftmost to its rightmost point.
      int lx = 0, ly = 0, rx = 0, ry = 0;
      freehand->Ends(lx, ly, rx, ry);
      from = {lx, ly};
      to = {rx, ry};
    }
    const std::int32_t x0 = XToTick(from.x() + origin.x());
    // The release uses the scroll origin of now, the press that of its own moment. Pressing at x
    // 50 unscrolled and releasing at x 200 after scrolling by 300 spans content pixels 50 to 500.
    const std::int32_t x1 = XToTick(GetScrollOrigin().x() + to.x());
    const RowSpan row = m_rows.RowSpanAtY(press.y() + origin.y());
    const std::int32_t height = std::max(row.bottom - row.top, 1);
    const std::int32_t range = (shown.flags & kDisplayPitchBend) ? kPitchBendRange : kControllerRange;
    // Heights count upward from the row's bottom, and multiplying before dividing keeps the
    // fraction: 10 pixels above the bottom of a 40 pixel row gives a quarter of the range.
    const std::int32_t u0 = (row.bottom - (from.y() + origin.y())) * range / height;
    const std::int32_t u1 = range * (row.bottom - (to.y() + origin.y())) / height;
    shape->SetEnds(x0, x1, u0, u1);
    RunEdit(kInsertEventStep, [&] {
      // A drag to the left has x0 greater than x1; the shape keeps its ends in drag order, while
      // the tick range must be passed in ascending order.
      return InsertCurveEvents(m_song, hit.track, hit.block, std::min(x0, x1), std::max(x0, x1), *shape,
                               shown, m_frame ? m_frame->IntervalValue() : 0);
    });
  });
  return true;
}

} // namespace views
