/*
 * Makes the picture button a toggle: OnPress shows it pressed, and OnRelease flips the On flag and
 * reports the new value. The arrow keys go through the same two methods as other presses, and
 * PressActive guards both, so a press or release is ignored while another press is still held.
 */
#include "plugins/mixer/ui/controls/CSwBtn.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace mixerui {

void CSwBtn::SetCheck(int value, BOOL redraw) {
  const bool on = value != 0;
  // Any nonzero value means on, so 2 on a switch that is already on changes nothing.
  if (on == (GetCheck() != 0)) return;
  SetFlag(widgets::kLookFlagOn, on);
  if (redraw) Redraw();
}

BOOL CSwBtn::SetText(const QFont* font, const QString& text, WORD stateMask, const RECT* rects, int count, UINT align,
                     COLORREF colour, float enabledOpacity, float disabledOpacity, BOOL* clipped, BOOL redraw) {
  BOOL cut = FALSE;
  const BOOL result = CStateButton::SetText(font, text, stateMask, rects, count, align, colour, enabledOpacity,
                                            disabledOpacity, &cut, FALSE);
  // A cut caption starts at the left edge; only the vertical centring stays.
  if (result && cut) KeepVerticalAlignmentOnly();
  m_clipped = result && cut;
  // Only TRUE is ever written, so one variable can collect the result over several buttons; the
  // caller has to start it at FALSE.
  if (clipped && m_clipped) *clipped = TRUE;
  if (redraw) Redraw();
  return result;
}

BOOL CSwBtn::SetFocusHook(FocusHook hook) {
  m_focusHook = std::move(hook);
  return TRUE;
}

void CSwBtn::UpdateToolTipText(const QString& text) {
  // A button without a tip does not gain one here.
  if (!toolTip().isEmpty()) setToolTip(text);
}

void CSwBtn::OnPress() {
  if (PressActive()) return;
  SetFlag(widgets::kLookFlagPressed, true);
  Redraw();
}

void CSwBtn::OnRelease() {
  // Without the pressed flag there was no press to finish, so nothing toggles.
  if (PressActive() || (Flags() & widgets::kLookFlagPressed) == 0) return;
  SetFlag(widgets::kLookFlagOn, GetCheck() == 0);
  SetFlag(widgets::kLookFlagPressed, false);
  Redraw();
  // The hook comes last, so the owner already finds the new state set and drawn.
  NotifyClick(GetCheck(), 0);
}

void CSwBtn::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier) ||
                    event->modifiers().testFlag(Qt::ControlModifier);
  // Up acts only on a switch that is on and Down only on one that is off; auto-repeat must not
  // press again.
  if (m_arrowToggle && ctrl && !event->isAutoRepeat() &&
      ((event->key() == Qt::Key_Up && GetCheck() == 1) || (event->key() == Qt::Key_Down && GetCheck() == 0))) {
    // OnPress must run before the key is marked, since it returns at once while a press is active.
    OnPress();
    MarkPress(widgets::kKeyPress, true);
  }
  CStateButton::keyPressEvent(event);
}

void CSwBtn::keyReleaseEvent(QKeyEvent* event) {
  // Ctrl is not asked for, as it may be let go before the arrow; OnRelease ignores an arrow that
  // pressed nothing.
  if (m_arrowToggle && !event->isAutoRepeat() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    MarkPress(widgets::kKeyPress, false);
    OnRelease();
  }
  CStateButton::keyReleaseEvent(event);
}

void CSwBtn::focusInEvent(QFocusEvent* event) {
  CStateButton::focusInEvent(event);
  if (m_focusHook) m_focusHook(this);
}

} // namespace mixerui
