#pragma once
// CScrlBtn: an arrow button of the program's scroll bars. Held down it fires at once, again
// after 400 ms and then at its repeat interval (5 ms for arrows); moving off the button pauses
// the repeat and moving back on resumes it. Firing tells the parent CScrlBar which arrow was
// pressed; the zoom buttons fire their own way. [UI thread]

#include "widgets/CBitmapBtn.h"
#include "widgets/WidgetTimers.h"

#include <memory>

namespace widgets {

class CScrlBtn : public widgets::CBitmapBtn {
 public:
  /// The first repeat comes this long after the press.
  static constexpr int kDelayMs = 400;

  /// A button whose timers come from `timers` (Qt timers when empty).
  explicit CScrlBtn(TimerFactory timers = {});
  ~CScrlBtn() override;

  /// Makes the button a visible child of `parent` with control id `id` (also its object name)
  /// at `rect`. 1 on success.
  BOOL Create(QWidget* parent, UINT id, const QRect& rect);
  UINT Id() const { return m_id; }
  /// The interval of the repeats after the first delay, in ms.
  void SetRepeatInterval(int ms);
  int RepeatInterval() const { return m_repeatMs; }
  /// Whether a delay or repeat timer runs.
  bool Repeating() const;

 protected:
  /// One step of the button: tells the parent scroll bar of the arrow.
  virtual void Fire();
  /// Stops both timers.
  void StopTimers();

  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Press();
  void MakeSchedules();

  UINT m_id = 0;
  int m_repeatMs = 5;
  TimerFactory m_timers;
  std::unique_ptr<timers::WidgetTimer> m_timer;
  /// The repeat of a held button: the delay, then the interval.
  std::unique_ptr<timers::RepeatSchedule> m_held;
  /// The repeat resumed after the cursor came back: the interval only.
  std::unique_ptr<timers::RepeatSchedule> m_resumed;
};

} // namespace widgets
