#pragma once
// CRepeatButton: a push button that notifies at once when pressed and again while held,
// faster the longer it is held (by default every 250 ms during the first second, every
// 125 ms up to two seconds, then every 64 ms), and calls its release callback when let go.
// [UI thread]

#include "plugins/lyrics/ui/CImageButton.h"
#include "shared/timers/WidgetTimer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lyrics {

/// One step of the repeat schedule: the interval used while at most `untilMs` have elapsed.
struct RepeatPair {
  int intervalMs = 0;
  int untilMs = 0;
};

class CRepeatButton final : public CImageButton {
 public:
  /// The time source of the repetition, in milliseconds.
  using Clock = std::function<std::int64_t()>;

  /// Runs on a Qt timer and the steady clock.
  CRepeatButton();
  ~CRepeatButton() override;

  /// Stores the release callback, then Init.
  BOOL InitRepeat(UINT pictureId, ButtonCallback notify, ButtonCallback release, WORD stateMask, BOOL tabStop);
  /// The value both callbacks are given (default 1).
  void SetStep(int step) { m_step = step; }
  /// 1 to 16 pairs, else FALSE.
  BOOL SetRepeatSchedule(int count, const RepeatPair* pairs);
  /// Copies up to `count` pairs; the number copied (0 for a count outside 1..16 or null).
  int GetRepeatSchedule(int count, RepeatPair* pairs) const;
  /// Replaces the timer and the clock (tests use a manual clock).
  void SetTimer(std::unique_ptr<timers::WidgetTimer> timer, Clock clock);

 protected:
  void OnPress() override;
  void OnRelease() override;
  void CancelPress() override;
  void CancelPressAndCapture() override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Start();
  void OnTimer();
  int IntervalAt(std::int64_t elapsedMs) const;
  void Release(int value);

  ButtonCallback m_release;
  int m_step = 1;
  std::vector<RepeatPair> m_schedule{{250, 1000}, {125, 2000}, {64, 3000}};
  std::unique_ptr<timers::WidgetTimer> m_timer;
  Clock m_clock;
  std::int64_t m_startMs = 0;
};

} // namespace lyrics
