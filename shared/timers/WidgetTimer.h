#pragma once
// Timers of the widgets that repeat, accelerate or blink: one interface over a Qt timer in the
// program and over a clock that tests move by hand, so that held buttons and blinking carets
// can be tested without waiting.

#include <cstdint>
#include <functional>
#include <vector>

class QTimer;

namespace timers {

/// A single-shot timer. [UI thread]
class WidgetTimer {
 public:
  virtual ~WidgetTimer() = default;
  /// Calls `due` once, `ms` milliseconds from now; a pending call is replaced.
  virtual void Start(int ms, std::function<void()> due) = 0;
  /// Drops the pending call, if any.
  virtual void Stop() = 0;
  virtual bool Pending() const = 0;
};

/// Over a QTimer of its own.
class QtWidgetTimer final : public WidgetTimer {
 public:
  QtWidgetTimer();
  ~QtWidgetTimer() override;
  void Start(int ms, std::function<void()> due) override;
  void Stop() override;
  bool Pending() const override;

 private:
  QTimer* m_timer;
  std::function<void()> m_due;
};

class ManualTimer;

/// The time of the manual timers made on it, moved by Advance.
class ManualClock {
 public:
  std::int64_t Now() const { return m_now; }
  /// Moves the time on by `ms`, running each due call at its own time, earliest first (a call
  /// that starts a timer within the stretch runs in it too).
  void Advance(int ms);

 private:
  friend class ManualTimer;
  std::int64_t m_now = 0;
  std::vector<ManualTimer*> m_timers;
};

/// A timer on a ManualClock, which must outlive it.
class ManualTimer final : public WidgetTimer {
 public:
  explicit ManualTimer(ManualClock& clock);
  ~ManualTimer() override;
  void Start(int ms, std::function<void()> due) override;
  void Stop() override;
  bool Pending() const override { return static_cast<bool>(m_due); }

 private:
  friend class ManualClock;
  ManualClock& m_clock;
  std::int64_t m_dueAt = 0;
  std::function<void()> m_due;
};

/// Calls `step` after each interval of a schedule in turn, the last interval repeating, from
/// Start until Stop: the repeat of a held button.
class RepeatSchedule {
 public:
  /// `intervalsMs` must not be empty; `timer` must outlive the schedule.
  RepeatSchedule(WidgetTimer& timer, std::vector<int> intervalsMs, std::function<void()> step);
  void Start();
  void Stop();
  bool Running() const { return m_timer.Pending(); }
  /// Steps run since the last Start.
  int Steps() const { return m_steps; }

 private:
  void Next();

  WidgetTimer& m_timer;
  std::vector<int> m_intervals;
  std::function<void()> m_step;
  int m_steps = 0;
};

} // namespace timers
