/*
 * Repeats a held switch's click by starting the timer again at each tick; OnRelease and
 * CancelPress stop it.
 */
#include "plugins/mixer/ui/controls/CRepeatBtn.h"

namespace mixerui {

CRepeatBtn::CRepeatBtn() : m_timer(std::make_unique<timers::QtWidgetTimer>()) {}

void CRepeatBtn::OnPress() {
  CSwBtn::OnPress();
  m_ticks = 0;
  m_timer->Start(kTickMs, [this] { OnTick(); });
}

void CRepeatBtn::OnTick() {
  // The count starts at 0, so the first eleven ticks see 0 to 10 and stay silent.
  if (m_ticks > 10) NotifyClick(GetCheck(), 0);
  ++m_ticks;
  m_timer->Start(kTickMs, [this] { OnTick(); });
}

void CRepeatBtn::OnRelease() {
  m_timer->Stop();
  CSwBtn::OnRelease();
}

void CRepeatBtn::CancelPress() {
  m_timer->Stop();
  CSwBtn::CancelPress();
}

} // namespace mixerui
