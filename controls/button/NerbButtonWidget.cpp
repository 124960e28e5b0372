/*
 * Turns mouse and key events into one of three visual states and into OnSelect calls on the owner.
 * The handlers share m_pressed, which decides what a pointer position means, and go through
 * SetImageState, which repaints only on a change; the owner does the drawing.
 */
#include "controls/button/NerbButtonWidget.h"

#include "controls/button/KnobbyIds.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace button {

NerbButtonWidget::NerbButtonWidget(QWidget* parent, NerbButtonOwner& owner)
    : PageControlWidget(parent), m_owner(owner) {
  // Without tracking Qt sends moves only while a button is held, so hover would not show.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void NerbButtonWidget::SetImageState(int state) {
  if (state == m_state) return;
  m_state = state;
  update();
}

void NerbButtonWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  m_owner.DrawState(painter, m_state, rect());
}

void NerbButtonWidget::mouseMoveEvent(QMouseEvent* event) {
  // Qt keeps sending moves to the pressed widget outside it, as the capture did.
  const bool inside = rect().contains(event->position().toPoint());
  SetImageState(inside ? (m_pressed ? kStateDown : kStateHover) : (m_pressed ? kStateHover : kStateUp));
}

void NerbButtonWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_pressed = true;
  SetImageState(kStateDown);
}

void NerbButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Read before the reset: a release whose press went to another widget must not select.
  const bool clicked = m_pressed;
  m_pressed = false;
  if (!rect().contains(event->position().toPoint())) {
    SetImageState(kStateUp);
    return;
  }
  SetImageState(kStateHover);
  if (clicked) m_owner.OnSelect();
}

void NerbButtonWidget::leaveEvent(QEvent*) {
  // While pressed, mouseMoveEvent chooses the state, which outside is hover, not up.
  if (!m_pressed) SetImageState(kStateUp);
}

void NerbButtonWidget::keyPressEvent(QKeyEvent* event) {
  // Answered without action: the key counts when it is released.
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    event->accept();
  else
    QWidget::keyPressEvent(event);
}

void NerbButtonWidget::keyReleaseEvent(QKeyEvent* event) {
  const bool select = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // A held key produces repeated releases too; only the real one selects.
  if (select && !event->isAutoRepeat()) {
    event->accept();
    m_owner.OnSelect();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

} // namespace button
