/*
 * Turns posted messages into show and hide calls. The pin state is read when a message is handled,
 * not when it is posted, so pinning in between still keeps the frame visible.
 */
#include "pluginhost/ui/CPinFrame.h"

#include "platform/qtwindow/WindowHandle.h"

#include <QAction>
#include <QCoreApplication>

namespace pluginui {

CPinFrame::CPinFrame(QWidget* mainFrame)
    : QWidget(nullptr, Qt::Window), m_mainFrame(mainFrame), m_pin(new QAction(tr("Pin"), this)) {
  // Closing deletes the frame, so it must be created with new, and plain pointers to it end with
  // the close.
  setAttribute(Qt::WA_DeleteOnClose);
  if (mainFrame && !mainFrame->windowIcon().isNull()) setWindowIcon(mainFrame->windowIcon());
  m_pin->setObjectName(QString::number(kPinCommand));
  m_pin->setCheckable(true);
  connect(m_pin, &QAction::toggled, this, [this](bool on) { m_pinned = on; });
  addAction(m_pin);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CPinFrame::PostShowWithMain(bool show) {
  // The event queue takes ownership of the event and deletes it after delivery.
  QCoreApplication::postEvent(this,
                              new qtwindow::MessageEvent(kShowWithMainMessage, 0, show ? 1 : 0));
}

void CPinFrame::ShowWithoutActivation() {
  setAttribute(Qt::WA_ShowWithoutActivating);
  show();
  // Cleared again so that a later ordinary show() can activate the frame.
  setAttribute(Qt::WA_ShowWithoutActivating, false);
}

bool CPinFrame::event(QEvent* event) {
  if (event->type() != qtwindow::MessageEvent::EventType()) return QWidget::event(event);
  auto* message = static_cast<qtwindow::MessageEvent*>(event);
  if (message->message == kShowWithMainMessage) {
    if (message->lParam != 0) {
      if (isHidden()) ShowWithoutActivation();
    } else if (!m_pinned) {
      hide();
    }
    return true;
  }
  if (message->message == kShowNoActivateMessage) {
    ShowWithoutActivation();
    return true;
  }
  return QWidget::event(event);
}

} // namespace pluginui
