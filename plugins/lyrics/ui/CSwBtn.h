#pragma once
// CSwBtn: a two-position switch. A press shows the pressed picture; releasing it inside
// flips the on state and notifies the new state; released outside it stays as it was. With
// keyboard toggling, Ctrl+Up switches it off from on and Ctrl+Down on from off. [UI thread]

#include "plugins/lyrics/ui/CImageButton.h"

namespace lyrics {

class CSwBtn final : public CImageButton {
 public:
  /// Sets or clears the on state; redraws when asked and it changed.
  void SetOn(BOOL on, BOOL redraw);
  bool IsOn() const { return GetFlags(kButtonOn) != 0; }
  void EnableKeyToggle(BOOL enable) { m_keyToggle = enable != FALSE; }
  bool IsKeyToggleEnabled() const { return m_keyToggle; }
  bool IsLabelTruncated() const { return m_labelTruncated; }
  /// As the base; a label cut in any state is drawn left aligned.
  BOOL SetLabel(const QFont* font, const std::string& text, WORD stateMask, const RECT* rects, int count, UINT align,
                COLORREF colour, float alphaEnabled, float alphaDisabled, BOOL* truncated, BOOL redraw) override;

 protected:
  void OnPress() override;
  void OnRelease() override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool m_keyToggle = true;
  bool m_labelTruncated = false;
};

} // namespace lyrics
