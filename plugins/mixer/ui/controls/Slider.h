#pragma once
// Slider: the volume fader of a unit strip. The window is shaped to its knob, so the strip's
// own background shows the track; a position table (SliderPositions) maps each knob position
// to a value and gives the part's default volume a position of its own. The user drags or
// clicks the knob, turns the wheel while the fader has the focus or presses Ctrl with the
// arrow keys; each change the user makes is reported through the value hook, never a change
// made by SetValue. [UI thread]

#include "plugins/mixer/ui/controls/CStateButton.h"
#include "plugins/mixer/ui/controls/SliderPositions.h"
#include "shared/pictures/CPngImage.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace mixerui {

class Slider final : public QWidget {
 public:
  Slider();

  /// A visible child of `parent` over the rectangle. FALSE without parent.
  BOOL Create(int left, int top, int right, int bottom, UINT id, QWidget* parent, const char* text = nullptr);
  /// The knob (two frames: normal, focused), its half-opacity overlay and the background
  /// picture whose part under the fader is kept; the value becomes -1. FALSE without hook or
  /// with a picture missing.
  BOOL SetImages(BOOL horizontal, UINT knobId, UINT overlayId, UINT backgroundId, ClickHook valueHook);
  /// The range and its centre; the first valid call builds the position table, which later
  /// calls keep. FALSE unless 0 <= minimum < maximum and minimum <= centre <= maximum.
  BOOL SetRange(int minimum, int maximum, int centre);
  /// Values outside low..high are not taken. FALSE unless 0 <= low < high within the range.
  BOOL SetLimits(int low, int high);
  BOOL GetLimits(int* low, int* high) const;
  /// Moves the knob to `value` (held inside the limits). FALSE, nothing moved, outside the
  /// range.
  BOOL SetValue(int value, BOOL redraw);
  int GetValue() const { return m_value; }
  BOOL SetKeyHook(KeyHook hook);
  BOOL SetFocusHook(FocusHook hook);
  void SetToolTip(const QString& text) { setToolTip(text); }
  void RemoveToolTip() { setToolTip(QString()); }
  void UpdateToolTipText(const QString& text) { setToolTip(text); }
  void Draw();
  BOOL Destroy();

  int KnobX() const { return m_shownPosition; }
  const std::optional<SliderPositions>& Positions() const { return m_positions; }
  QRect KnobRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int Travel() const { return width() - m_knobWidth; }
  int LimitValue(int value) const;
  bool PositionForValue(int value);
  void MoveKnobBy(int delta);
  void StepBy(int delta);
  void NotifyChange(int old);
  void UpdateKnobRegion();
  bool ArrowHeld() const { return m_arrowsHeld != 0; }

  UINT m_id = 0;
  ClickHook m_valueHook;
  KeyHook m_keyHook;
  FocusHook m_focusHook;
  pictures::CPngImage m_knob;
  pictures::CPngImage m_overlay;
  QImage m_background;
  int m_knobWidth = 0;
  int m_knobHeight = 0;
  int m_knobX = 0;
  int m_knobY = 0;
  int m_shownPosition = 0;
  int m_value = -1;
  int m_minimum = 0;
  int m_maximum = 0;
  int m_low = -1;
  int m_high = -1;
  std::optional<SliderPositions> m_positions;
  bool m_focused = false;
  bool m_dragging = false;
  QPoint m_anchor;
  int m_arrowsHeld = 0;
};

} // namespace mixerui
