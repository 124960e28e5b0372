/*
 * A press notifies at once and starts a one-shot cycle: OnTimer stops the timer, notifies and
 * starts it again with the interval for the time held so far. m_startMs marks the start of the
 * current hold. Dragging outside stops the cycle, and coming back begins a new one at the slow end
 * of the schedule. Letting go stops the timer before the release callback runs, so no repeat
 * follows it.
 */
#include "plugins/lyrics/ui/CRepeatButton.h"

#include <QMouseEvent>

#include <chrono>

namespace lyrics {

namespace {

constexpr int kMostPairs = 16;

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

} // namespace

CRepeatButton::CRepeatButton() : m_timer(std::make_unique<timers::QtWidgetTimer>()), m_clock(&SteadyMs) {}

// The timer's callback captures this, so it must not fire once the button is going.
CRepeatButton::~CRepeatButton() { m_timer->Stop(); }

BOOL CRepeatButton::InitRepeat(UINT pictureId, ButtonCallback notify, ButtonCallback release, WORD stateMask,
                               BOOL tabStop) {
  m_release = std::move(release);
  return Init(pictureId, std::move(notify), stateMask, tabStop);
}

BOOL CRepeatButton::SetRepeatSchedule(int count, const RepeatPair* pairs) {
  // Refusing an empty schedule keeps front() in Start and back() in IntervalAt valid.
  if (count < 1 || count > kMostPairs || !pairs) return FALSE;
  m_schedule.assign(pairs, pairs + count);
  return TRUE;
}

int CRepeatButton::GetRepeatSchedule(int count, RepeatPair* pairs) const {
  if (count < 1 || count > kMostPairs || !pairs) return 0;
  const int copied = std::min(count, static_cast<int>(m_schedule.size()));
  std::copy_n(m_schedule.begin(), copied, pairs);
  return copied;
}

void CRepeatButton::SetTimer(std::unique_ptr<timers::WidgetTimer> timer, Clock clock) {
  m_timer->Stop();
  m_timer = std::move(timer);
  m_clock = std::move(clock);
}

int CRepeatButton::IntervalAt(std::int64_t elapsedMs) const {
  for (const RepeatPair& pair : m_schedule) {
    // The first pair that matches wins, so pairs belong in rising untilMs order. By default 1000
    // ms still gives 250, 1001 ms gives 125, and 3500 ms is past every pair and gives the last
    // interval, 64.
    if (elapsedMs <= pair.untilMs) return pair.intervalMs;
  }
  return m_schedule.back().intervalMs;
}

void CRepeatButton::Start() {
  m_startMs = m_clock();
  m_timer->Start(m_schedule.front().intervalMs, [this] { OnTimer(); });
}

void CRepeatButton::OnTimer() {
  m_timer->Stop();
  // The interval is taken before Notify, so time spent in the callback does not count towards it.
  const int interval = IntervalAt(m_clock() - m_startMs);
  Notify(m_step, 0);
  m_timer->Start(interval, [this] { OnTimer(); });
}

void CRepeatButton::OnPress() {
  if (PressActive()) return;
  SetFlags(kButtonPressed, kButtonPressed);
  Redraw();
  Notify(m_step, 0);
  Start();
}

void CRepeatButton::Release(int value) {
  m_timer->Stop();
  if (m_release) m_release(ControlId(), value, 0);
}

void CRepeatButton::OnRelease() {
  if (PressActive()) return;
  SetFlags(0, kButtonPressed);
  Redraw();
  Release(m_step);
}

void CRepeatButton::CancelPress() {
  // A cancelled press still reaches the release callback, with value 0 in place of the step.
  Release(0);
  CImageButton::CancelPress();
}

void CRepeatButton::CancelPressAndCapture() {
  m_timer->Stop();
  CImageButton::CancelPressAndCapture();
}

void CRepeatButton::mouseMoveEvent(QMouseEvent* event) {
  if (!PressActive()) return;
  if (rect().contains(event->position().toPoint())) {
    if (!m_timer->Pending()) {
      Start();
      Notify(m_step, 0);
    }
    if (!GetFlags(kButtonPressed)) {
      SetFlags(kButtonPressed, kButtonPressed);
      Redraw();
    }
  } else {
    m_timer->Stop();
    if (GetFlags(kButtonPressed)) {
      SetFlags(0, kButtonPressed);
      Redraw();
    }
  }
}

} // namespace lyrics
