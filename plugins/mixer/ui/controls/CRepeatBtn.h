#pragma once
// CRepeatBtn: a switch that keeps reporting while it is held: from the 12th tick of a 30 ms
// timer on at every tick, and once more when released inside. A press taken away before the
// release (focus lost, the system cancelling it) stops the timer too. [UI thread]

#include "plugins/mixer/ui/controls/CSwBtn.h"
#include "shared/timers/WidgetTimer.h"

#include <memory>

namespace mixerui {

class CRepeatBtn final : public CSwBtn {
 public:
  static constexpr int kTickMs = 30;

  CRepeatBtn();
  /// Replaces the timer (tests pass one on a clock they move).
  void SetTimer(std::unique_ptr<timers::WidgetTimer> timer) { m_timer = std::move(timer); }
  bool Repeating() const { return m_timer->Pending(); }

 protected:
  void OnPress() override;
  void OnRelease() override;
  void CancelPress() override;

 private:
  void OnTick();

  std::unique_ptr<timers::WidgetTimer> m_timer;
  int m_ticks = 0;
};

} // namespace mixerui
