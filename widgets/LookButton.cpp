/*
 * Turns mouse, focus and enabled events into look flags and press marks, from which CurrentLook
 * picks the look to draw. A left press inside the click area takes the focus, calls OnPress and
 * starts tracking; moves then only switch the pressed flag, until the release calls OnRelease.
 * Losing the focus ends a press without OnRelease.
 */
#include "widgets/LookButton.h"

#include <QMouseEvent>

namespace widgets {

LookButton::LookButton(QWidget* parent) : PictureButton(parent, ButtonInput::Window) {}

bool LookButton::SetHitAreas(unsigned mask, const RECT* rects, int count) {
  return m_hitAreas.Set(mask, kFirstLookBit, kLookCount, rects, count);
}

QRect LookButton::HitArea(int look) const { return m_hitAreas.Area(SubstituteLook(look, m_hitAreas.Presence())); }

bool LookButton::InsideHitArea(QPoint at) const {
  const QRect area = HitArea(CurrentLook());
  return area.isEmpty() ? rect().contains(at) : area.contains(at);
}

void LookButton::CancelPress() {
  m_tracking = false;
  m_pressMarks = 0;
  if (m_lookFlags & (kLookFlagFocused | kLookFlagPressed)) {
    SetLookFlags(0, kLookFlagFocused | kLookFlagPressed);
    Redraw();
  }
}

void LookButton::CancelPressAndCapture() {
  CancelPress();
  if (mouseGrabber() == this) releaseMouse();
}

void LookButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QRect area = HitArea(CurrentLook());
  if (!area.isEmpty() && !area.contains(event->position().toPoint())) {
    event->accept();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  m_tracking = true;
  OnPress();
  MarkPress(kMousePress, true);
}

void LookButton::mouseMoveEvent(QMouseEvent* event) {
  if (!m_tracking) return QWidget::mouseMoveEvent(event);
  SetLookFlags(InsideHitArea(event->position().toPoint()) ? kLookFlagPressed : 0, kLookFlagPressed);
  Redraw();
}

void LookButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_tracking || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // The mark goes before OnRelease but tracking ends after it: inside the hook Tracking is still
  // true, while PressActive reports only another holder, such as a key.
  MarkPress(kMousePress, false);
  OnRelease();
  m_tracking = false;
}

void LookButton::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  SetLookFlags(kLookFlagFocused, kLookFlagFocused);
  Redraw();
}

void LookButton::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  CancelPressAndCapture();
}

void LookButton::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    SetLookFlags(isEnabled() ? 0 : kLookFlagDisabled, kLookFlagDisabled);
    Redraw();
  }
}

} // namespace widgets
