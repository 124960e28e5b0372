#pragma once
// PictureButton: the one picture button of the program. A button drawn from one picture per
// state (normal, down, focused or hovered, disabled, checked), with an optional outline region
// that decides what part of its rectangle is the button: a press outside the outline is not a
// press of the button. It holds the pictures, picks the current state's (a state without a
// picture shows the normal one), paints it over the whole button clipped to the outline, and
// tracks the left button as a push button does (down while the pointer is in, a click on a
// release inside). The named buttons of the subsystems build on it: they choose their states,
// load their pictures from strips (widgets/PictureStrip.h) and, where their own rules differ,
// handle the mouse, the keys and the painting themselves. [UI thread]

#include <QAbstractButton>
#include <QPixmap>
#include <QRegion>

#include <array>

namespace widgets {

/// The states of a picture button, as the default CurrentState chooses them.
enum PictureState : int {
  kPictureNormal,
  kPictureDown,
  kPictureFocused,
  kPictureDisabled,
  kPictureChecked,
  kPictureStates
};

/// How a button takes the keyboard and a disabled button's clicks.
enum class ButtonInput {
  /// As a push button: it takes the keyboard focus by tab and click, the space bar presses
  /// it, and a disabled button swallows the mouse.
  PushButton,
  /// As a plain child window: no focus unless the button asks for it, keys go on to the
  /// parent, and a disabled button's clicks reach the parent. For buttons that handle the
  /// mouse and keys themselves.
  Window,
};

class PictureButton : public QAbstractButton {
 public:
  explicit PictureButton(QWidget* parent = nullptr, ButtonInput input = ButtonInput::PushButton);

  /// The picture shown in `state` (0 .. kPictureStates - 1, or a button's own state number
  /// below kMaxButtonStates); a null picture leaves the state to the normal one.
  void SetStatePicture(int state, const QPixmap& picture);
  const QPixmap& StatePicture(int state) const { return m_pictures[static_cast<std::size_t>(state)]; }
  /// Drops every picture.
  void ClearPictures();
  /// The state the button shows now: disabled, down, checked, focused or normal, in that order
  /// of precedence.
  virtual int CurrentState() const;
  /// The picture of `state`, or the normal picture when the state has none.
  const QPixmap& PictureOf(int state) const;

  /// Gives the button `outline` (button coordinates) as its shape.
  void SetOutline(QRegion outline);
  /// The button is its whole rectangle again.
  void ClearOutline();
  bool HasOutline() const { return m_hasOutline; }
  const QRegion& Outline() const { return m_outline; }
  /// Whether `at` (button coordinates) lies inside the outline, or inside the rectangle for
  /// a button without one.
  bool InsideOutline(QPoint at) const;

  /// The size of the normal picture.
  QSize sizeHint() const override;

  /// The most states a button numbers.
  static constexpr int kMaxButtonStates = 8;

 protected:
  /// Limits `painter` to the outline, where there is one.
  void ClipToOutline(QPainter& painter) const;
  /// Posts a copy of `event` to `target`, at `at` in `target`'s coordinates: a press the button
  /// does not take goes on to the window its rules name.
  static void PostMouseEvent(QWidget& target, QPointF at, const QMouseEvent& event);

  bool hitButton(const QPoint& at) const override { return InsideOutline(at); }
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  ButtonInput m_input;
  std::array<QPixmap, kMaxButtonStates> m_pictures;
  QRegion m_outline;
  bool m_hasOutline = false;
};

} // namespace widgets
