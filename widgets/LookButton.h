#pragma once
// A picture-strip button of the eight looks of a two-valued button: its look flags (on,
// focused, disabled, pressed), the per-look click areas, the press by the left mouse button
// that follows the pointer in and out of the click area, and the focus and enabled changes that
// change the look. What a press and a release do, the keys and the painting stay with the named
// buttons. [UI thread]

#include "widgets/PictureButton.h"
#include "widgets/PictureStrip.h"

namespace widgets {

/// Press marks: who holds the button down.
inline constexpr unsigned kMousePress = 0x1;
inline constexpr unsigned kKeyPress = 0x2;

class LookButton : public PictureButton {
 public:
  explicit LookButton(QWidget* parent = nullptr);

  unsigned LookFlags() const { return m_lookFlags; }
  /// Clears the flags of `mask`, then sets those of `value`.
  void SetLookFlags(unsigned value, unsigned mask) { m_lookFlags = value | (m_lookFlags & ~mask); }
  bool IsEnabled() const { return (m_lookFlags & kLookFlagDisabled) == 0; }
  /// The look the flags select now.
  int CurrentLook() const { return LookOf(m_lookFlags, m_inverted); }
  /// One click area per look of `mask` (looks from kFirstLookBit down), in look order; an empty
  /// one is the whole button. FALSE, all areas empty, when fewer are given.
  bool SetHitAreas(unsigned mask, const RECT* rects, int count);
  const StateAreas& HitAreas() const { return m_hitAreas; }
  /// The click area that serves `look` (its own or its stand-in's); empty for the whole button.
  QRect HitArea(int look) const;
  /// Whether `at` lies in the click area of the current look.
  bool InsideHitArea(QPoint at) const;
  /// Draws the current look now.
  virtual void Redraw() = 0;

 protected:
  /// Whether "on" is shown for the value off and the other way round.
  void SetInverted(bool inverted) { m_inverted = inverted; }
  virtual void OnPress() {}
  virtual void OnRelease() {}
  /// Ends a press without a release: tracking and press marks cleared, focused and pressed
  /// looks dropped.
  virtual void CancelPress();
  /// The same, and the mouse let go.
  virtual void CancelPressAndCapture();
  bool PressActive() const { return m_pressMarks != 0; }
  void MarkPress(unsigned source, bool on) { m_pressMarks = on ? (m_pressMarks | source) : (m_pressMarks & ~source); }
  /// Whether a left-button press that began in the click area is being followed.
  bool Tracking() const { return m_tracking; }

  /// A left press in the click area starts a press; other buttons go on to the owner.
  void mousePressEvent(QMouseEvent* event) override;
  /// While a press is followed, the button looks pressed as long as the pointer is in the area.
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  unsigned m_lookFlags = 0;
  bool m_inverted = false;
  bool m_tracking = false;
  unsigned m_pressMarks = 0;
  StateAreas m_hitAreas;
};

} // namespace widgets
