/*
 * Turns a held left button into a series of commands: the press clears the counter and starts the
 * schedule, ticks count up, and the release stops it. The schedule is built on *m_timer, so it is
 * stopped before the timer is replaced and then built anew.
 */
#include "controls/tempo/CAutoRepeatButton.h"

#include <QMouseEvent>

namespace tempo {

CAutoRepeatButton::CAutoRepeatButton(QWidget* parent, unsigned id, const QRect& geometry, CommandCallback command)
    : CBitmapButton(parent, id, geometry, std::move(command)), m_timer(std::make_unique<timers::QtWidgetTimer>()) {
  MakeSchedule();
}

CAutoRepeatButton::~CAutoRepeatButton() { m_repeat->Stop(); }

void CAutoRepeatButton::UseTimer(std::unique_ptr<timers::WidgetTimer> timer) {
  m_repeat->Stop();
  m_timer = std::move(timer);
  MakeSchedule();
}

void CAutoRepeatButton::MakeSchedule() {
  m_repeat = std::make_unique<timers::RepeatSchedule>(*m_timer, std::vector<int>{kTickMs}, [this] { OnTick(); });
}

void CAutoRepeatButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_counter = 0;
    m_repeat->Start();
  }
  CBitmapButton::mousePressEvent(event);
}

void CAutoRepeatButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_repeat->Stop();
  CBitmapButton::mouseReleaseEvent(event);
}

void CAutoRepeatButton::OnTick() {
  // The counter is tested before it is raised: tick 11 sees 10 and stays quiet, tick 12 sees 11
  // and sends first, at 12 x 30 = 360 ms.
  if (m_counter > kQuietTicks) SendCommand();
  ++m_counter;
}

} // namespace tempo
