#pragma once
// The skinned main frame: a frameless top-level window shaped by a rounded rectangle with
// square bottom corners and painted from the "mainframe" picture, carrying the caption and
// title buttons, the menu and tab bars, the host bar, two side bars, the status bar and, in
// the middle, the inner docking frame whose view holds the host's pages. [UI thread]

#include "content/windows/layout/FrameLayout.h"
#include "content/windows/skin/CWMSkin.h"
#include "content/windows/ui/CSideBar.h"
#include "content/windows/ui/CWMButton.h"
#include "content/windows/ui/CWMMenuBar.h"
#include "content/windows/ui/CWMStatusBar.h"
#include "content/windows/ui/SkinPainting.h"
#include "content/windows/ui/WindowEvents.h"

#include <QMainWindow>

#include <functional>

namespace windows {

/// The view of the inner frame: three lines in 194,198,210 along its left, right and bottom
/// edges; its children fill it less one pixel on those sides.
class CWMView final : public QWidget {
 public:
  explicit CWMView(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
};

/// The host bar above the inner frame: its children fill it; it paints nothing.
class CWMHostBar final : public QWidget {
 public:
  explicit CWMHostBar(QWidget* parent);
  int BarHeight() const { return m_height; }
  void SetBarHeight(int height) { m_height = height; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  int m_height = 100;
};

/// The inner docking frame: tool windows dock on its four sides around the view.
class CWMFrame final : public QMainWindow {
 public:
  explicit CWMFrame(QWidget* parent);
  CWMView* View() const { return m_view; }

 private:
  CWMView* m_view;
};

class CWMMainFrame final : public QWidget {
 public:
  CWMMainFrame(WindowEvents* events, const CWMSkin* skin);
  ~CWMMainFrame() override;

  /// Called once, from the destructor, after the frame has gone (the manager fires event 3).
  std::function<void()> onDestroyed;

  CWMMenuBar* MenuBar() const { return m_menuBar; }
  CWMTabBar* TabBar() const { return m_tabBar; }
  CWMStatusBar* StatusBar() const { return m_statusBar; }
  CWMHostBar* HostBar() const { return m_hostBar; }
  CSideBar* SideBar(int side) const { return side == 1 ? m_leftBar : side == 2 ? m_rightBar : nullptr; }
  CWMFrame* InnerFrame() const { return m_inner; }
  CWMImageButton* CloseButton() const { return m_close; }
  CWMImageButton* MaximizeButton() const { return m_maximize; }
  CWMImageButton* RestoreButton() const { return m_restore; }
  CWMImageButton* MinimizeButton() const { return m_minimize; }
  CWMImageButton* TitleButton() const { return m_title; }

  void ShowHostBar(bool show);
  void SetHostBarHeight(int height);
  bool HostBarShown() const { return m_hostBarShown; }
  void SetSizeLimits(const SizeLimits& limits);
  const SizeLimits& Limits() const { return m_limits; }
  /// The minimum size the user can track to.
  TrackSize MinimumSize() const;
  /// The window rectangle kept when the frame closed.
  QRect RememberedRect() const { return m_remembered; }
  /// Lays every part out for the current client size.
  void LayOut();
  /// Re-reads the skin and repaints.
  void SkinUpdated();
  /// Toggles maximized and restored and updates the two buttons.
  void ToggleMaximized();
  void UpdateMaximizeButtons();
  /// The shape the frame was given last (empty while minimized).
  QRegion Shape() const { return mask(); }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void OnCommand(int id);
  void ReadSkin();
  void UpdateShape();
  FrameHit HitAt(const QPoint& point) const;

  WindowEvents* m_events;
  const CWMSkin* m_skin;
  FrameMetrics m_metrics{};
  CWMFramePainter m_painter;
  CWMImageButton* m_close = nullptr;
  CWMImageButton* m_maximize = nullptr;
  CWMImageButton* m_restore = nullptr;
  CWMImageButton* m_minimize = nullptr;
  CWMImageButton* m_title = nullptr;
  CWMTabBar* m_tabBar = nullptr;
  CWMMenuBar* m_menuBar = nullptr;
  CWMHostBar* m_hostBar = nullptr;
  CWMStatusBar* m_statusBar = nullptr;
  CSideBar* m_rightBar = nullptr;
  CSideBar* m_leftBar = nullptr;
  CWMFrame* m_inner = nullptr;
  bool m_hostBarShown = false;
  SizeLimits m_limits;
  QRect m_remembered;
  QSize m_shapedFor;
  // Moving or sizing tracked by the frame itself where the window system offers no move.
  FrameHit m_tracking = FrameHit::None;
  bool m_moving = false;
  QPoint m_pressGlobal;
  QRect m_pressGeometry;
};

} // namespace windows
