#pragma once
// Region-shaped picture buttons of the panel: child widgets with an outline of their own
// (polygon, rounded rectangle or ellipse) painted from a strip of state pictures, reporting
// clicks to their owner (also their parent) as command numbers. A click outside the outline is
// posted to the owner at the owner's coordinates, so it reaches the panel or the button
// beneath.
//
// CRgnBtn holds shape, hit test, pictures and tip; CRgnPushButton fires its command on a
// release over the button after a press on it. [UI thread]

#include "controls/transport/PanelServices.h"
#include "shared/pictures/CPngImage.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureStrip.h"


namespace transport {

/// State bits of a picture strip (top to bottom: normal, pressed, disabled).
inline constexpr BYTE kStateNormal = 0x80;
inline constexpr BYTE kStatePressed = 0x40;
inline constexpr BYTE kStateDisabled = 0x20;

/// Outline shapes of Setup.
inline constexpr int kShapePolygon = widgets::kOutlinePolygon;
inline constexpr int kShapeRoundRect = widgets::kOutlineRoundRect;
inline constexpr int kShapeEllipse = widgets::kOutlineEllipse;

class CRgnBtn : public widgets::PictureButton {
 public:
  CRgnBtn();
  ~CRgnBtn() override;
  CRgnBtn(const CRgnBtn&) = delete;
  CRgnBtn& operator=(const CRgnBtn&) = delete;

  /// Becomes a hidden 1 x 1 child of `owner` named `name`; FALSE without an owner.
  BOOL Create(QWidget* owner, const char* name = "CRgnBtn");
  /// Loads the state pictures (resource `pictureId`, kind 1 "PNG", else bitmap), builds the
  /// outline from `count` points in the button's coordinates (none: a rectangle the size of
  /// one picture), places the button at (x, y) plus the outline's smallest corner and shows it.
  BOOL Setup(int x, int y, CommandCallback callback, const POINT* points, int count, int shape,
             UINT command, UINT pictureId, BYTE stateMask, int pictureKind);
  /// The same from a picture already loaded.
  BOOL Setup(int x, int y, CommandCallback callback, const POINT* points, int count, int shape,
             UINT command, const pictures::CPngImage* picture, BYTE stateMask);

  /// Cuts the strip into the states of `stateMask`, top to bottom; with `redraw` 1 the button
  /// is enabled and repainted.
  BOOL LoadStatePictures(UINT pictureId, BYTE stateMask, int pictureKind, int redraw = 1);
  BOOL SplitStatePictures(const pictures::CPngImage* picture, BYTE stateMask, int redraw = 1);

  BOOL Show();
  BOOL Hide();
  virtual BOOL Enable();
  BOOL Disable();
  bool IsDisabled() const { return m_bDisabled; }
  bool IsPressed() const { return m_bPressed; }

  /// Draws picture `state` (0 normal, 1 pressed, 2 disabled) stretched over the button,
  /// clipped to the outline.
  virtual void Draw(int state, pictures::HDC dc);
  /// Repaints the current state.
  void Paint();

  void AddToolTip(const char* text);
  void RemoveToolTip();
  void SetToolTipText(const char* text);

  /// Whether the point (button coordinates) is on the button: inside the outline, and the
  /// widget under it is the button or one of its siblings.
  BOOL HitTest(int x, int y) const;

  /// The state picture `state`.
  const pictures::CPngImage& StatePicture(int state) const { return m_images[state]; }
  /// Replaces state picture `state` (0 normal, 1 pressed, 2 disabled) by a copy of `picture`
  /// and repaints; FALSE, keeping the picture, for another state or an empty picture.
  BOOL SetStatePicture(int state, const pictures::CPngImage* picture);
  /// The place in the owner: x, y, width, height.
  QRect Place() const { return m_rcPlace; }

 protected:
  virtual void OnButtonDown(Qt::KeyboardModifiers flags, int x, int y);
  virtual void OnButtonUp(Qt::KeyboardModifiers flags, int x, int y);

  /// Calls the owner's callback with `command`; nothing without owner or callback.
  void SendCommand(UINT command);
  /// Posts the event to the owner at the owner's coordinates.
  void PassToOwner(const QMouseEvent* event);
  bool HitTest(const QPointF& point) const { return HitTest(static_cast<int>(point.x()), static_cast<int>(point.y())); }

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  QWidget* m_pOwner = nullptr;
  pictures::CPngImage m_images[3];
  QRect m_rcPlace;
  bool m_bPressed = false;
  bool m_bDisabled = false;
  UINT m_nCommand = 0;
  CommandCallback m_pfnCommand;

 private:
  BOOL FinishSetup(int x, int y, CommandCallback callback, const POINT* points, int count,
                   int shape, UINT command, BYTE stateMask);
  void ReleaseAll();
};

class CRgnPushButton : public CRgnBtn {
 public:
  /// Cancels a press: the normal picture returns and tracking ends.
  virtual void CancelMode();

 protected:
  /// The command a release over the tracked button sends.
  virtual UINT ReleaseCommand() const { return m_nCommand; }

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  bool m_bTracking = false;
};

} // namespace transport
