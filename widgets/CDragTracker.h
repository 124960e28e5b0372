#pragma once
// CDragTracker: one mouse drag of a view's editing tool inside a CRollWnd, run as a gesture of
// the normal event loop. While it tracks, the view holds the mouse grab, keys are swallowed,
// each move after the first is reported to the view's move handler (the point's x corrected by
// how far the view has scrolled since), and a 100 ms timer asks the view to scroll while the
// cursor is outside the tracking rectangle in an allowed direction. Releasing the left button
// ends with 1 (commit); the right button, or a grab lost (seen at the next tick), ends with 0
// (cancel). The end goes to
// a completion callback, after the tracker has let go of everything. [UI thread]

#include "widgets/CRollWnd.h"
#include "widgets/WidgetTimers.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace widgets {

class CDragTracker : public QObject {
 public:
  /// Directions of auto-scrolling, and the sides of the tracking rectangle the cursor is past.
  enum Direction : UINT { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
  static constexpr int kTickMs = 100;
  /// Told of each tracked point (view client coordinates).
  using MoveHandler = std::function<void(int x, int y)>;
  /// Asked to scroll: every side the cursor is past.
  using AutoScrollHandler = std::function<void(UINT outside)>;
  /// The end of the drag: 1 by the left button, else 0.
  using Completion = std::function<void(int result)>;

  /// A tracker for `view` (which must outlive the drag) over `trackRect` (its client
  /// coordinates), auto-scrolling in the directions of `mask`.
  CDragTracker(CRollWnd* view, const QRect& trackRect, UINT mask, AutoScrollHandler autoScroll,
               MoveHandler move, TimerFactory timers = {});
  ~CDragTracker() override;

  /// Starts the drag. False when the view cannot take the mouse grab: `done` then has 0 at once.
  bool Track(Completion done);
  /// Reports the cursor to the move handler, then tracks.
  bool TrackFromCursor(Completion done);
  /// Tracks with the grab offset (x, y) taken off each reported x; a drag ended by the left
  /// button also hands `done` the cursor at the end.
  bool TrackFrom(int grabX, int grabY, std::function<void(int result, QPoint cursor)> done);
  bool Tracking() const { return m_tracking; }

  /// Stores the cursor (view client coordinates) in `cursor`; whether auto-scrolling is wanted.
  bool HitTestCursor(QPoint& cursor) const;
  /// The sides of the tracking rectangle that `cursor` is past.
  UINT OutsideFlags(QPoint cursor) const;

 protected:
  /// A move of the cursor: removes the earlier feedback when `pending`, then reports the new
  /// point unless auto-scrolling is wanted. Returns whether it is.
  virtual bool OnMove(bool& pending);
  /// A timer tick; asks the view to scroll when `scrollWanted` and the cursor is past an
  /// allowed side. Returns whether it asked.
  virtual bool OnTick(bool scrollWanted);

  bool eventFilter(QObject* watched, QEvent* event) override;

  QPoint Cursor() const { return m_cursor; }
  const MoveHandler& Move() const { return m_move; }
  CRollWnd* View() const { return m_view; }

 private:
  void End(int result);

  QPointer<CRollWnd> m_view;
  QPoint m_originAtStart;
  QRect m_trackRect;
  UINT m_mask;
  AutoScrollHandler m_autoScroll;
  MoveHandler m_move;
  QPoint m_grab;
  QPoint m_last;
  QPoint m_cursor;
  bool m_tracking = false;
  bool m_firstMove = true;
  bool m_pending = false;
  bool m_scrollWanted = false;
  Completion m_done;
  std::unique_ptr<timers::WidgetTimer> m_timer;
  std::unique_ptr<timers::RepeatSchedule> m_ticks;
};

/// The tracker of the parameter view's header: every move reports the raw cursor (after the
/// auto-scroll test, leaving earlier feedback alone), and a tick that scrolls reports the
/// cursor again afterwards.
class RawPointDragTracker final : public CDragTracker {
 public:
  using CDragTracker::CDragTracker;

 protected:
  bool OnMove(bool& pending) override;
  bool OnTick(bool scrollWanted) override;
};

} // namespace widgets
