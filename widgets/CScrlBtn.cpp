/*
 * Turns a held left button into a stream of arrow steps for the parent scroll bar. A press fires
 * at once and starts m_held; leaving the button stops the shared timer, and coming back starts
 * m_resumed, which skips the first delay. The mouse grab taken at the press marks it as still held
 * until the release.
 */
#include "widgets/CScrlBtn.h"

#include "widgets/CScrlBar.h"

#include <QMouseEvent>

namespace widgets {

CScrlBtn::CScrlBtn(TimerFactory timers)
    : m_timers(timers ? std::move(timers) : QtTimers()), m_timer(m_timers()) {
  setFocusPolicy(Qt::NoFocus);
  MakeSchedules();
}

// Keeps a pending tick from calling Fire on a button being destroyed.
CScrlBtn::~CScrlBtn() { StopTimers(); }

void CScrlBtn::MakeSchedules() {
  const auto fire = [this] { Fire(); };
  m_held = std::make_unique<timers::RepeatSchedule>(*m_timer, std::vector<int>{kDelayMs, m_repeatMs}, fire);
  m_resumed = std::make_unique<timers::RepeatSchedule>(*m_timer, std::vector<int>{m_repeatMs}, fire);
}

BOOL CScrlBtn::Create(QWidget* parent, UINT id, const QRect& rect) {
  if (!parent) return FALSE;
  m_id = id;
  setObjectName(QString::number(id));
  setParent(parent);
  setGeometry(rect);
  show();
  return TRUE;
}

// Each schedule is built with its intervals, so a new one takes effect only by rebuilding both,
// with the timer stopped first.
void CScrlBtn::SetRepeatInterval(int ms) {
  StopTimers();
  m_repeatMs = ms;
  MakeSchedules();
}

bool CScrlBtn::Repeating() const { return m_timer->Pending(); }

void CScrlBtn::StopTimers() { m_timer->Stop(); }

void CScrlBtn::Fire() {
  if (auto* bar = dynamic_cast<CScrlBar*>(parentWidget())) bar->OnArrow(m_id);
}

void CScrlBtn::Press() {
  Fire();
  grabMouse();
  m_held->Start();
  setDown(true);
}

void CScrlBtn::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Press();
}

void CScrlBtn::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  Press();
}

void CScrlBtn::mouseMoveEvent(QMouseEvent* event) {
  if (!rect().contains(event->position().toPoint())) {
    StopTimers();
    setDown(false);
  } else if ((event->buttons() & Qt::LeftButton) && mouseGrabber() == this && !Repeating()) {
    m_resumed->Start();
    setDown(true);
  }
}

void CScrlBtn::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Read before StopTimers, which clears it; a release after the cursor has left the button finds
  // no timer and moves no focus.
  const bool wasRepeating = Repeating();
  StopTimers();
  setDown(false);
  if (mouseGrabber() == this) {
    releaseMouse();
    // The view that owns the bar takes the keyboard back.
    if (wasRepeating && parentWidget() && parentWidget()->parentWidget())
      parentWidget()->parentWidget()->setFocus(Qt::OtherFocusReason);
  }
}

bool CScrlBtn::event(QEvent* event) {
  // A hidden button ends a held press.
  if (event->type() == QEvent::Hide) StopTimers();
  return widgets::CBitmapBtn::event(event);
}

} // namespace widgets
