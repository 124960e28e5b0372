#include "app/ui/BarDrag.h"

#include <QApplication>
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

bool BarDrag::Start(QPoint barPoint) {
  if (!m_bar.isMovable() || !qobject_cast<QMainWindow*>(m_bar.parentWidget())) return false;
  QMouseEvent press(QEvent::MouseButtonPress, barPoint, m_bar.mapToGlobal(barPoint), Qt::LeftButton, Qt::LeftButton,
                    QApplication::keyboardModifiers());
  m_starting = true;
  QApplication::sendEvent(&m_bar, &press);
  m_starting = false;
  // The press may have reached a child first (a hosted control): the moves and the release
  // now go to the bar until the button comes up.
  if (QApplication::mouseButtons() & Qt::LeftButton) m_bar.grabMouse();
  return true;
}

bool BarDrag::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &m_bar || m_starting) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return mouse->button() == Qt::LeftButton && Start(mouse->position().toPoint());
    case QEvent::MouseButtonRelease:
      if (mouse->button() == Qt::LeftButton && QWidget::mouseGrabber() == &m_bar) m_bar.releaseMouse();
      return false;
    default:
      return false;
  }
}

} // namespace app
