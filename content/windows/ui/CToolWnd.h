#pragma once
// A tool window: a dock widget of the inner frame that floats or docks, hosts the host's
// content in its content dialog and draws its own skinned caption with close, roll-up,
// maximize and restore buttons. It can be rolled up to its caption, maximized while floating,
// pinned (docking disabled) and locked against closing; it sizes itself by its edges while
// floating. [UI thread]

#include "content/windows/layout/BarLayout.h"
#include "content/windows/skin/CWMSkin.h"
#include "content/windows/ui/CWMButton.h"
#include "content/windows/ui/SkinPainting.h"
#include "content/windows/ui/WindowEvents.h"

#include <QDockWidget>

#include <functional>

namespace windows {

class CToolWnd;

/// The skinned caption of a tool window (its title bar widget): floating, the caption with
/// its four buttons; docked, the gripper with its drag strip, close and action buttons, along
/// the top (docked left or right) or down the left side (docked top or bottom).
class ToolCaption final : public QWidget {
 public:
  explicit ToolCaption(CToolWnd* owner);
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  CToolWnd* m_owner;
};

class CToolWnd final : public QDockWidget {
 public:
  /// A floating tool window of the inner frame `frame` at `rect` (frame coordinates).
  CToolWnd(QMainWindow* frame, WindowEvents* events, const CWMSkin* skin, int controlId, const std::string& title,
           const QRect& rect, bool hidden);
  ~CToolWnd() override;

  /// Called once, from the destructor (the manager fires event 4 and unlinks the window).
  std::function<void()> onDestroyed;
  /// The COM window handed to events (set by the manager).
  long eventParam = 0;

  int ControlId() const { return m_controlId; }
  QWidget* Content() const { return m_content; }
  const std::string& Title() const { return m_title; }
  void SetTitle(const std::string& title);
  bool RolledUp() const { return m_rolledUp; }
  bool Pinned() const { return m_pinned; }
  bool FrameMaximized() const { return m_maximized; }
  QRect ExpandedRect() const { return m_expanded; }
  void SetCloseLock(long lock) { m_closeLock = lock; }
  void SetLimits(const ToolSizeLimits& limits);
  const ToolSizeLimits& Limits() const { return m_limits; }
  /// The caption height: the "toolframe" top border.
  int CaptionHeight() const { return m_toolMetrics[kTopBorderHeight]; }

  /// Closes unless the close lock is set; true when it closed.
  bool RequestClose();
  /// Rolls up (`force`: whatever the host-unrolled flag says) or unrolls (`byHost`).
  void RollUp(bool force);
  void Unroll(bool byHost);
  void ToggleMaximize();
  void TogglePin();
  /// Handles a button command (8100, 8102, 8027, 8025, 8028).
  void OnCommand(int id);
  /// Re-reads the three frames and the text style.
  void SkinUpdated();
  /// Resizes the floating frame so that the content gets cx × cy.
  void SetClientSize(int cx, int cy);
  /// The caption buttons (shown while floating).
  CWMImageButton* CloseButton() const { return m_closeButton; }
  CWMImageButton* RollUpButton() const { return m_rollUpButton; }
  /// The gripper's buttons (shown while docked).
  CWMButton* GripperCloseButton() const { return m_gripperClose; }
  CWMButton* GripperActionButton() const { return m_gripperAction; }
  /// Docked at the top or bottom of the inner frame (the gripper runs down the left side).
  bool DockedTopOrBottom() const;

  /// The frame's own resizing, driven by the mouse near its edges.
  void BeginResize(SizeEdge edge, const QPoint& global);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class ToolCaption;
  void LayOutButtons(int captionWidth);
  /// Floating or docked, and where: shows the caption or the gripper and sets the margins.
  void OnDockStateChanged();
  /// The docked window's frame picture over the whole window (`painter` in its coordinates).
  void PaintDockedFrame(QPainter& painter);
  /// Hides the docked window in its dock and destroys it, whatever the close lock says.
  void CloseDocked();
  void AllowDocking(bool allow);
  void PostToContent(unsigned message);
  bool EdgeAt(const QPoint& point, SizeEdge& edge) const;

  WindowEvents* m_events;
  const CWMSkin* m_skin;
  int m_controlId;
  std::string m_title;
  QWidget* m_content;
  ToolCaption* m_caption;
  CWMImageButton* m_closeButton;
  CWMImageButton* m_rollUpButton;
  CWMImageButton* m_maximizeButton;
  CWMImageButton* m_restoreButton;
  CWMButton* m_gripperClose;
  CWMButton* m_gripperAction;
  CWMFramePainter m_toolPainter;
  CWMFramePainter m_horzDockPainter;
  CWMFramePainter m_vertDockPainter;
  FrameMetrics m_toolMetrics{};
  CWMTextStyle m_textStyle;
  ToolSizeLimits m_limits;
  long m_closeLock = 0;
  bool m_rolledUp = false;
  bool m_pinned = false;
  bool m_hostUnrolled = false;
  bool m_maximized = false;
  bool m_closing = false;
  QRect m_expanded;
  QRect m_restoreRect;
  bool m_resizing = false;
  SizeEdge m_edge = SizeEdge::Right;
  QPoint m_reference;
  QRect m_resizeStart;
};

} // namespace windows
