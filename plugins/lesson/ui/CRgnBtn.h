#pragma once
// Shaped picture buttons of the lesson window. CRgnBtn is a child widget painted from a
// strip of state pictures (one row per state), with an optional hit shape (polygon, rounded
// rectangle or ellipse); a press or release outside the shape goes to the sibling below it,
// or to the owner when there is none. CRgnClickButton adds a push button's tracking (a click
// is a press and a release inside, with any drags out and back in between), CRgnPushButton a
// toggle with a checked state. [UI thread]

#include "platform/com/GdiTypes.h"
#include "plugins/lesson/ui/PictureSession.h"
#include "shared/pictures/CPngImage.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureStrip.h"


#include <functional>

namespace lesson {

/// Button states, in the order of the picture rows.
enum ButtonLook : int {
  kLookNormal = 0,
  kLookChecked = 1,
  kLookPressed = 2,
  kLookCheckedPressed = 3,
  kLookDisabled = 4,
  kLookDisabledChecked = 5,
};

/// The lesson's 48 x 18 strip buttons: their rectangle and the state mask of their pictures'
/// four rows (normal, checked, pressed, disabled).
inline constexpr POINT kStripButtonShape[] = {{0, 0}, {48, 0}, {48, 18}, {0, 18}};
inline constexpr UINT kFourLooks = 232;

/// The module whose pictures the buttons load when none is given.
inline constexpr const char* kLessonModule = "zolmtutor";

/// The row offsets (y) of the six states for a strip `height` pixels high whose present rows
/// are named by bits 7 down to 2 of `stateMask` (bit 7: state 0); an absent state shows the
/// row of the state before it. Returns the row height, 0 when no bit is set.
int StateRows(UINT stateMask, int height, int rows[6]);

class CRgnBtn : public widgets::PictureButton {
public:
  using Callback = std::function<void(UINT command)>;

  CRgnBtn() : PictureButton(nullptr, widgets::ButtonInput::Window) {}
  ~CRgnBtn() override = default;

  /// Makes the button a hidden 1 by 1 child of `parent` (its owner) named `windowName`
  /// ("CRgnBtn" for null). FALSE for a null parent.
  BOOL Create(QWidget* parent, const char* windowName);
  /// Gives the button its picture, states, shape, command and place, and hides it (the
  /// holder shows it). Shape kinds: 0 polygon, 1 rounded rectangle (3 points: two corners and
  /// the rounding's width and height), 2 ellipse (2 corners); no points: the picture's row.
  /// `isPng` 1 loads a "PNG" resource, 0 a bitmap. FALSE for a missing picture, a state mask
  /// without rows, a wrong point count or an unknown kind.
  BOOL SetShape(int x, int y, Callback callback, const POINT* points, int pointCount, int shapeKind,
                UINT commandId, UINT pictureId, UINT stateMask, int isPng,
                const char* module = nullptr);
  void SetToolTip(const char* text);
  void UpdateToolTip(const char* text);
  void RemoveToolTip();
  BOOL ShowButton();
  BOOL HideButton();
  void Disable();
  virtual void Enable();
  bool IsDisabled() const { return m_disabled; }
  /// The state the button shows now.
  int CurrentState() const override { return m_disabled ? kLookDisabled : kLookNormal; }
  /// The source row of `state` in the picture.
  QPoint RowOf(int state) const { return m_rows[state]; }
  const QRect& Bounds() const { return m_bounds; }

protected:
  virtual void OnPress(Qt::KeyboardModifiers flags, QPoint at);
  virtual void OnRelease(Qt::KeyboardModifiers flags, QPoint at);
  /// True when `at` (button coordinates) is on the button and no foreign window covers it.
  bool HitTest(QPoint at) const;
  /// Posts the press or release to the sibling below the point, else to the owner.
  void Forward(QMouseEvent* event) const;
  void Click() const;
  /// A press on the enabled button begins: the base captures the mouse.
  virtual void StartTracking();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  QWidget* m_owner = nullptr;
  bool m_captured = false;
  bool m_disabled = false;

private:
  PictureSession m_session;
  pictures::CPngImage m_picture;
  QPoint m_rows[6];
  QRect m_bounds;
  UINT m_command = 0;
  Callback m_callback;
};

/// A push button: tracks the press, clicks on a release inside.
class CRgnClickButton : public CRgnBtn {
public:
  int CurrentState() const override;
  bool IsPressed() const { return m_pressed; }

protected:
  void StartTracking() override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  /// Called on a release inside before the click; the toggle flips here.
  virtual void OnReleasedInside() {}

  bool m_pressed = false;
  bool m_tracking = false;
};

/// A toggle button: a click flips its checked state before the callback runs.
class CRgnPushButton : public CRgnClickButton {
public:
  void SetChecked(bool checked);
  bool IsChecked() const { return m_checked; }
  int CurrentState() const override;

protected:
  void OnReleasedInside() override { m_checked = !m_checked; }

private:
  bool m_checked = false;
};

} // namespace lesson
