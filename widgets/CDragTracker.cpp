/*
 * Runs a mouse drag as a small state machine on top of the event loop. Track takes the grab,
 * starts the timer and installs an application-wide event filter. The filter passes moves to
 * OnMove, whose answer is kept in m_scrollWanted for the next tick to hand to OnTick. Release, a
 * lost grab and destruction during a drag all leave through End, which undoes the set-up before it
 * reports.
 */
#include "widgets/CDragTracker.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

namespace widgets {

// The scroll origin is remembered here rather than in Track, so scrolling between construction and
// the drag also counts in the x correction.
CDragTracker::CDragTracker(CRollWnd* view, const QRect& trackRect, UINT mask, AutoScrollHandler autoScroll,
                           MoveHandler move, TimerFactory timers)
    : m_view(view),
      m_originAtStart(view ? view->GetScrollOrigin() : QPoint()),
      m_trackRect(trackRect),
      m_mask(mask),
      m_autoScroll(std::move(autoScroll)),
      m_move(std::move(move)),
      m_timer((timers ? timers : QtTimers())()) {
  m_ticks = std::make_unique<timers::RepeatSchedule>(*m_timer, std::vector<int>{kTickMs}, [this] {
    // A deleted view or a grab held by someone else is noticed only by this polling. End may
    // delete the tracker, hence the immediate return.
    if (!m_view || QWidget::mouseGrabber() != m_view) {
      End(0);
      return;
    }
    OnTick(m_scrollWanted);
  });
}

// Destruction in mid-drag releases the grab and the filter but drops the callback, so the owner
// hears nothing.
CDragTracker::~CDragTracker() {
  if (m_tracking) {
    m_done = nullptr;
    End(0);
  }
}

bool CDragTracker::Track(Completion done) {
  m_done = std::move(done);
  if (!m_view) {
    End(0);
    return false;
  }
  // Gives m_cursor a valid position before any mouse event arrives.
  m_cursor = m_view->mapFromGlobal(QCursor::pos());
  m_view->grabMouse();
  m_ticks->Start();
  // m_tracking is still false here, so End stops the timer without removing a filter that was
  // never installed.
  if (QWidget::mouseGrabber() != m_view) {
    End(0);
    return false;
  }
  m_tracking = true;
  m_firstMove = true;
  m_pending = false;
  m_scrollWanted = false;
  // Installed on the application, since keys go to the focused widget, which need not be the view.
  qApp->installEventFilter(this);
  return true;
}

bool CDragTracker::TrackFromCursor(Completion done) {
  if (m_view && m_move) {
    const QPoint cursor = m_view->mapFromGlobal(QCursor::pos());
    m_move(cursor.x(), cursor.y());
  }
  return Track(std::move(done));
}

bool CDragTracker::TrackFrom(int grabX, int grabY, std::function<void(int, QPoint)> done) {
  m_grab = QPoint(grabX, grabY);
  // The cursor is handed over raw, without the grab offset or scroll correction; a cancelled drag
  // gives (0, 0).
  return Track([this, done = std::move(done)](int result) {
    if (done) done(result, result == 1 ? m_cursor : QPoint());
  });
}

// Sides combine: above and to the left gives 4 + 1 = 5. QRect's right and bottom are inclusive, so
// with left 0 and width 100, x 99 is inside and x 100 is past.
UINT CDragTracker::OutsideFlags(QPoint cursor) const {
  UINT flags = 0;
  if (cursor.y() < m_trackRect.top()) flags |= kUp;
  else if (cursor.y() > m_trackRect.bottom()) flags |= kDown;
  if (cursor.x() < m_trackRect.left()) flags |= kLeft;
  else if (cursor.x() > m_trackRect.right()) flags |= kRight;
  return flags;
}

bool CDragTracker::HitTestCursor(QPoint& cursor) const {
  cursor = m_cursor;
  if (m_trackRect.contains(cursor)) return false;
  UINT wanted = OutsideFlags(cursor) & m_mask;
  // Nothing to scroll back to at an origin of 0.
  const QPoint origin = m_view ? m_view->GetScrollOrigin() : QPoint();
  // With no scrolling possible that way, the answer can be false outside the rectangle, and OnMove
  // goes on reporting points there.
  if (origin.x() == 0) wanted &= ~UINT(kLeft);
  if (origin.y() == 0) wanted &= ~UINT(kUp);
  return wanted != 0;
}

// Old feedback is removed before the scroll test, so none is left on the view when a tick scrolls
// it.
bool CDragTracker::OnMove(bool& pending) {
  if (pending && m_move) {
    // The feedback is drawn by inversion: drawing the last point again removes it.
    m_move(m_last.x(), m_last.y());
    pending = false;
  }
  QPoint cursor;
  const bool wanted = HitTestCursor(cursor);
  if (wanted || !m_move) return wanted;
  // With the origin gone from 0 to 40, a cursor at 130 and a grab offset of 10 report 130 + 40 -
  // 10 = 160. Only x is corrected.
  const int scrolled = (m_view ? m_view->GetScrollOrigin().x() : 0) - m_originAtStart.x();
  m_last = QPoint(cursor.x() + scrolled - m_grab.x(), cursor.y());
  m_move(m_last.x(), m_last.y());
  pending = true;
  return false;
}

bool CDragTracker::OnTick(bool scrollWanted) {
  if (!scrollWanted || !m_autoScroll) return false;
  const UINT outside = OutsideFlags(m_cursor);
  if (!(outside & m_mask)) return false;
  // Passes every side, not just the allowed ones: with a left and right mask, a cursor past the
  // right and bottom gives 2 + 8 = 10.
  m_autoScroll(outside);
  return true;
}

bool CDragTracker::eventFilter(QObject* watched, QEvent* event) {
  if (!m_tracking) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      return true;
    default:
      break;
  }
  if (watched != m_view) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      m_cursor = static_cast<QMouseEvent*>(event)->position().toPoint();
      // The first move only updates m_cursor; feedback starts with the second.
      if (m_firstMove) m_firstMove = false;
      else m_scrollWanted = OnMove(m_pending);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      m_cursor = mouse->position().toPoint();
      if (mouse->button() == Qt::LeftButton) End(1);
      else if (mouse->button() == Qt::RightButton) End(0);
      // End may have deleted the tracker, so no member is read after it. Releases of other buttons
      // are swallowed without ending the drag.
      return true;
    }
    default:
      return false;
  }
}

void CDragTracker::End(int result) {
  const bool wasTracking = m_tracking;
  m_tracking = false;
  m_ticks->Stop();
  if (wasTracking) qApp->removeEventFilter(this);
  // Released only while the view still holds it, so a grab another widget has taken is left alone.
  if (m_view && QWidget::mouseGrabber() == m_view) m_view->releaseMouse();
  // The callback may delete the tracker: nothing of it is touched afterwards.
  Completion done = std::move(m_done);
  // A moved-from std::function has an unspecified state; clearing it keeps a later End from
  // reporting twice.
  m_done = nullptr;
  if (done) done(result);
}

// Neither the grab offset nor the scrolled distance is applied, and the point is reported even
// when scrolling is wanted.
bool RawPointDragTracker::OnMove(bool&) {
  QPoint cursor;
  const bool wanted = HitTestCursor(cursor);
  if (Move()) Move()(cursor.x(), cursor.y());
  return wanted;
}

bool RawPointDragTracker::OnTick(bool scrollWanted) {
  if (!CDragTracker::OnTick(scrollWanted)) return false;
  // The content has moved under a cursor that may be still, and no mouse event would report that.
  if (Move()) Move()(Cursor().x(), Cursor().y());
  return true;
}

} // namespace widgets
