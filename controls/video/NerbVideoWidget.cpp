/*
 * Forwards Qt events, timer ticks and posted window messages of the video control to its owner,
 * which does the drawing and decides what happens. The embedded widget and the full-screen window
 * share that owner and differ in the flag they pass to Draw. Both hold it by reference, so it has
 * to outlive them.
 */
#include "controls/video/NerbVideoWidget.h"

#include "platform/qtwindow/WindowHandle.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace video {

NerbVideoWidget::NerbVideoWidget(QWidget* parent, NerbVideoOwner& owner) : PageControlWidget(parent), m_owner(owner) {
  setFocusPolicy(Qt::ClickFocus);
  // Qt does not erase the background of an opaque widget, so Draw has to cover the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The timers are only configured here, not started.
  m_progress.setInterval(100);
  m_moveWatch.setInterval(500);
  QObject::connect(&m_progress, &QTimer::timeout, this, [this] { m_owner.OnProgressTimer(); });
  QObject::connect(&m_moveWatch, &QTimer::timeout, this, [this] { m_owner.OnMoveWatch(); });
  qtwindow::HandleOf(this);
}

bool NerbVideoWidget::event(QEvent* event) {
  // Messages posted to the window arrive as one custom event type and end here; other events take
  // Qt's usual route to the handlers below.
  if (event->type() != qtwindow::MessageEvent::EventType()) return QWidget::event(event);
  const auto* message = static_cast<qtwindow::MessageEvent*>(event);
  m_owner.OnWindowMessage(message->message, message->wParam, message->lParam);
  return true;
}

void NerbVideoWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  m_owner.Draw(painter, rect(), false);
}

void NerbVideoWidget::contextMenuEvent(QContextMenuEvent* event) { m_owner.OnContextMenu(event->globalPos()); }

void NerbVideoWidget::keyPressEvent(QKeyEvent*) { m_owner.OnLeaveFullScreen(); }

void NerbVideoWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_owner.OnLeaveFullScreen();
}

void NerbVideoWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_owner.OnLeftRelease();
}

void NerbVideoWidget::resizeEvent(QResizeEvent*) { m_owner.OnResized(); }

// The null parent makes this a top-level window that no parent widget deletes.
FullScreenVideoWindow::FullScreenVideoWindow(NerbVideoOwner& owner) : QWidget(nullptr), m_owner(owner) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FullScreenVideoWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  m_owner.Draw(painter, rect(), true);
}

void FullScreenVideoWindow::keyPressEvent(QKeyEvent*) { m_owner.OnLeaveFullScreen(); }

void FullScreenVideoWindow::mousePressEvent(QMouseEvent*) { m_owner.OnLeaveFullScreen(); }

} // namespace video
