#pragma once
// CSwBtn: the picture button as an on/off switch. A press released inside flips the value and
// reports the new value to the owner; Ctrl+Up switches an "on" button off and Ctrl+Down an
// "off" one on, on the key's release. A caption that does not fit loses its centring. The
// owner's focus hook hears when the switch gains the focus. [UI thread]

#include "plugins/mixer/ui/controls/CStateButton.h"

namespace mixerui {

class CSwBtn : public CStateButton {
 public:
  /// Sets or clears the value without telling the owner; redraws when asked and it changed.
  void SetCheck(int value, BOOL redraw);
  int GetCheck() const { return (Flags() & widgets::kLookFlagOn) ? 1 : 0; }
  BOOL SetText(const QFont* font, const QString& text, WORD stateMask, const RECT* rects, int count, UINT align,
               COLORREF colour, float enabledOpacity, float disabledOpacity, BOOL* clipped, BOOL redraw) override;
  bool IsTextClipped() const { return m_clipped; }
  void SetArrowToggle(BOOL on) { m_arrowToggle = on != FALSE; }
  BOOL SetFocusHook(FocusHook hook);
  /// Replaces the text of the tip when one is shown.
  void UpdateToolTipText(const QString& text);

 protected:
  void OnPress() override;
  void OnRelease() override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool m_clipped = false;
  bool m_arrowToggle = true;
  FocusHook m_focusHook;
};

} // namespace mixerui
