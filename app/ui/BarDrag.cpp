#include "app/ui/BarDrag.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QToolBar>

namespace app {

namespace {

/// The application's style, except that while a drag starts the bar's handle is the whole
/// bar: Qt starts a move only for a press inside the handle, and takes the pressed point as
/// the place the bar is held by.
class WholeBarHandleStyle final : public QProxyStyle {
 public:
  explicit WholeBarHandleStyle(const bool& starting) : m_starting(starting) {}

  QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
    if (element == SE_ToolBarHandle && m_starting && widget) return widget->rect();
    return QProxyStyle::subElementRect(element, option, widget);
  }

 private:
  const bool& m_starting;
};

} // namespace

BarDrag::BarDrag(QToolBar& bar) : QObject(&bar), m_bar(bar), m_style(new WholeBarHandleStyle(m_starting)) {
  // The style follows the application's; the bar's children keep their own.
  m_style->setParent(this);
  m_bar.setStyle(m_style);
  m_bar.installEventFilter(this);
}

QMainWindow* BarDrag::Frame() const { return qobject_cast<QMainWindow*>(m_bar.parentWidget()); }

bool BarDrag::Start(QPoint barPoint) {
  QMainWindow* frame = Frame();
  if (!m_bar.isMovable() || !frame) return false;
  m_placesBefore = frame->saveState();
  QMouseEvent press(QEvent::MouseButtonPress, barPoint, m_bar.mapToGlobal(barPoint), Qt::LeftButton, Qt::LeftButton,
                    QApplication::keyboardModifiers());
  m_starting = true;
  QApplication::sendEvent(&m_bar, &press);
  m_starting = false;
  // The press may have reached a child first (a hosted control): the moves and the release
  // now go to the bar until the button comes up.
  if (QApplication::mouseButtons() & Qt::LeftButton) m_bar.grabMouse();
  // Escape and the right button reach whichever widget has them: watched everywhere.
  m_dragging = true;
  qApp->installEventFilter(this);
  return true;
}

void BarDrag::End(bool cancel) {
  m_dragging = false;
  qApp->removeEventFilter(this);
  if (QWidget::mouseGrabber() == &m_bar) m_bar.releaseMouse();
  if (!cancel) return;
  const QPoint at = QCursor::pos();
  QMouseEvent release(QEvent::MouseButtonRelease, m_bar.mapFromGlobal(at), at, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  m_starting = true;  // this release is the filter's own
  QApplication::sendEvent(&m_bar, &release);
  m_starting = false;
  if (QMainWindow* frame = Frame()) frame->restoreState(m_placesBefore);
}

bool BarDrag::eventFilter(QObject* watched, QEvent* event) {
  if (m_starting) return false;
  if (m_dragging) {
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    const bool rightButton = event->type() == QEvent::MouseButtonPress &&
                             static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    if (escape || rightButton) {
      End(true);
      return true;
    }
    // The left button came up, wherever it did: Qt ends its drag with it.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      End(false);
    return false;
  }
  return watched == &m_bar && event->type() == QEvent::MouseButtonPress &&
         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
         Start(static_cast<QMouseEvent*>(event)->position().toPoint());
}

} // namespace app
