#pragma once
// The windows of the video control: its own window on the page, which draws through its
// control and hands it its messages, keys, clicks, context menu requests and the ticks of its
// two timers (1: the loading progress, every 100 ms while loading; 2: the move watch, every
// 500 ms), and the full-screen window of view mode 3, which a key or a click leaves. [UI thread]

#include "controls/host/PageControlWidget.h"

#include <QTimer>
#include <QWidget>

namespace video {

/// What the windows ask of the control.
class NerbVideoOwner {
 public:
  /// Draws the control over `bounds`; `fullScreen` for the full-screen window.
  virtual void Draw(QPainter& painter, const QRect& bounds, bool fullScreen) = 0;
  /// A window message posted to the window's handle.
  virtual void OnWindowMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  /// The context menu at `globalPosition`.
  virtual void OnContextMenu(const QPoint& globalPosition) = 0;
  /// A key press or a left press: full screen ends.
  virtual void OnLeaveFullScreen() = 0;
  /// The left button was released over the window.
  virtual void OnLeftRelease() = 0;
  virtual void OnResized() = 0;
  virtual void OnProgressTimer() = 0;
  virtual void OnMoveWatch() = 0;

 protected:
  ~NerbVideoOwner() = default;
};

class NerbVideoWidget final : public pagehost::PageControlWidget {
 public:
  NerbVideoWidget(QWidget* parent, NerbVideoOwner& owner);

  QTimer& ProgressTimer() { return m_progress; }
  QTimer& MoveWatch() { return m_moveWatch; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  NerbVideoOwner& m_owner;
  QTimer m_progress;
  QTimer m_moveWatch;
};

class FullScreenVideoWindow final : public QWidget {
 public:
  explicit FullScreenVideoWindow(NerbVideoOwner& owner);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  NerbVideoOwner& m_owner;
};

} // namespace video
