/*
 * Runs single-shot callbacks from the Qt event loop or from a clock moved by hand, and builds a
 * repeating schedule on either. Both timers empty their stored callback before calling it, so the
 * callback can start the same timer again. The repeat depends on this, as its handler rearms the
 * timer first and steps second.
 */
#include "shared/timers/WidgetTimer.h"

#include <QTimer>

#include <algorithm>

namespace timers {

QtWidgetTimer::QtWidgetTimer() : m_timer(new QTimer) {
  m_timer->setSingleShot(true);
  QObject::connect(m_timer, &QTimer::timeout, [this] {
    // The call may start the timer again: it runs from a copy.
    std::function<void()> due = std::move(m_due);
    m_due = nullptr;
    if (due) due();
  });
}

QtWidgetTimer::~QtWidgetTimer() { delete m_timer; }

void QtWidgetTimer::Start(int ms, std::function<void()> due) {
  m_due = std::move(due);
  m_timer->start(std::max(0, ms));
}

void QtWidgetTimer::Stop() {
  m_timer->stop();
  m_due = nullptr;
}

bool QtWidgetTimer::Pending() const { return m_timer->isActive(); }

void ManualClock::Advance(int ms) {
  const std::int64_t end = m_now + std::max(0, ms);
  for (;;) {
    // Searched afresh after each call, since a callback may start or stop timers; on equal due
    // times the timer made first runs first.
    ManualTimer* next = nullptr;
    for (ManualTimer* t : m_timers)
      if (t->m_due && t->m_dueAt <= end && (!next || t->m_dueAt < next->m_dueAt)) next = t;
    if (!next) break;
    m_now = next->m_dueAt;
    std::function<void()> due = std::move(next->m_due);
    next->m_due = nullptr;
    due();
  }
  m_now = end;
}

ManualTimer::ManualTimer(ManualClock& clock) : m_clock(clock) { m_clock.m_timers.push_back(this); }

ManualTimer::~ManualTimer() { std::erase(m_clock.m_timers, this); }

void ManualTimer::Start(int ms, std::function<void()> due) {
  m_dueAt = m_clock.m_now + std::max(0, ms);
  m_due = std::move(due);
}

void ManualTimer::Stop() { m_due = nullptr; }

RepeatSchedule::RepeatSchedule(WidgetTimer& timer, std::vector<int> intervalsMs, std::function<void()> step)
    : m_timer(timer), m_intervals(std::move(intervalsMs)), m_step(std::move(step)) {}

void RepeatSchedule::Start() {
  m_steps = 0;
  m_timer.Start(m_intervals.front(), [this] { Next(); });
}

void RepeatSchedule::Stop() { m_timer.Stop(); }

void RepeatSchedule::Next() {
  // The count is raised before it is used: with intervals 500 and 100, Start waits 500, the first
  // step picks index 1 and waits 100, and later steps stay at index 1.
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(++m_steps), m_intervals.size() - 1);
  // The next interval is set before the step, so a step that stops the schedule ends it.
  m_timer.Start(m_intervals[at], [this] { Next(); });
  m_step();
}

} // namespace timers
