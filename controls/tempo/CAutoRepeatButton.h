#pragma once
// CAutoRepeatButton: a bitmap button that repeats its command while held. A press starts a
// 30 ms tick and counts the ticks from 0; every tick after the tenth sends the command, so a
// held button repeats from about 360 ms on every 30 ms, and the release over the button adds
// its normal click. The ticks run on a WidgetTimer, which tests replace. [UI thread]

#include "controls/tempo/CBitmapButton.h"
#include "shared/timers/WidgetTimer.h"

#include <memory>

namespace tempo {

class CAutoRepeatButton final : public CBitmapButton {
 public:
  static constexpr int kTickMs = 30;
  /// Ticks that pass without a command after a press.
  static constexpr int kQuietTicks = 10;

  CAutoRepeatButton(QWidget* parent, unsigned id, const QRect& geometry, CommandCallback command);
  ~CAutoRepeatButton() override;

  /// Replaces the tick's timer (the default runs on Qt's timers).
  void UseTimer(std::unique_ptr<timers::WidgetTimer> timer);
  bool Repeating() const { return m_repeat->Running(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void OnTick();
  void MakeSchedule();

  std::unique_ptr<timers::WidgetTimer> m_timer;
  std::unique_ptr<timers::RepeatSchedule> m_repeat;
  int m_counter = 0;
};

} // namespace tempo
