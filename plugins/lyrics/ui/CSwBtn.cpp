/*
 * The on state lives in the base class's flags, and a flip happens on release, not on press.
 * OnRelease acts only if the pressed flag is still set, which is how a release without an accepted
 * press is ignored. SetOn changes the state without notifying, so an owner can copy its own state
 * into the switch without being called back.
 */
#include "plugins/lyrics/ui/CSwBtn.h"

#include <QKeyEvent>

namespace lyrics {

void CSwBtn::SetOn(BOOL on, BOOL redraw) {
  if ((on != FALSE) == IsOn()) return;
  SetFlags(on ? kButtonOn : 0, kButtonOn);
  if (redraw) Redraw();
}

BOOL CSwBtn::SetLabel(const QFont* font, const std::string& text, WORD stateMask, const RECT* rects, int count,
                      UINT align, COLORREF colour, float alphaEnabled, float alphaDisabled, BOOL* truncated,
                      BOOL redraw) {
  BOOL cut = FALSE;
  const BOOL ok = CImageButton::SetLabel(font, text, stateMask, rects, count, align, colour, alphaEnabled,
                                         alphaDisabled, &cut, FALSE);
  m_labelTruncated = ok && cut;
  // The base was told not to redraw, so the alignment can still change here: 0x5 (centred both
  // ways) becomes 0x4, left aligned but still centred vertically.
  if (m_labelTruncated) m_align &= kLabelCentreVertically;
  if (truncated) *truncated = cut;
  if (ok && redraw) Redraw();
  return ok;
}

void CSwBtn::OnPress() {
  if (PressActive()) return;
  SetFlags(kButtonPressed, kButtonPressed);
  Redraw();
}

void CSwBtn::OnRelease() {
  if (PressActive() || !GetFlags(kButtonPressed)) return;
  SetFlags((IsOn() ? 0 : kButtonOn), kButtonOn | kButtonPressed);
  Redraw();
  Notify(IsOn() ? 1 : 0, 0);
}

void CSwBtn::keyPressEvent(QKeyEvent* event) {
  if (IsEnabled() && m_keyToggle && (event->modifiers() & Qt::ControlModifier) &&
      ((event->key() == Qt::Key_Up && IsOn()) || (event->key() == Qt::Key_Down && !IsOn()))) {
    // OnPress returns early while a press is active, so it runs before the key press is marked; on
    // release the mark is cleared first for the same reason.
    OnPress();
    MarkPress(widgets::kKeyPress, true);
  }
  CImageButton::keyPressEvent(event);
}

void CSwBtn::keyReleaseEvent(QKeyEvent* event) {
  if (IsEnabled() && m_keyToggle && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    MarkPress(widgets::kKeyPress, false);
    OnRelease();
  }
  CImageButton::keyReleaseEvent(event);
}

} // namespace lyrics
