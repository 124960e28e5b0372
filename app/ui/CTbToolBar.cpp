#include "app/ui/CTbToolBar.h"

#include "app/ui/BarDrag.h"

#include <QMainWindow>
#include <QMouseEvent>

namespace app {

CTbToolBar::CTbToolBar(bool hasCaption, QWidget* parent)
    : QToolBar(parent), m_hasCaption(hasCaption), m_drag(new BarDrag(*this)) {
  connect(this, &QToolBar::topLevelChanged, this, &CTbToolBar::OnTopLevelChanged);
}

QMainWindow* CTbToolBar::Frame() const { return qobject_cast<QMainWindow*>(parentWidget()); }

void CTbToolBar::EnableDocking(Qt::ToolBarAreas areas) {
  setAllowedAreas(areas);
  setFloatable(true);
  setMovable(true);
}

void CTbToolBar::ApplyFloatingFrame() {
  // A captioned bar floats in a tool window with a title (its text the bar's window title);
  // a caption-less one keeps Qt's frameless floating window.
  Qt::WindowFlags flags = Qt::Tool;
  if (m_hasCaption)
    flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
  else
    flags |= Qt::FramelessWindowHint;
  const QPoint at = pos();
  setWindowFlags(flags);
  move(at);
  show();
}

void CTbToolBar::OnTopLevelChanged(bool floating) {
  if (floating) {
    ApplyFloatingFrame();
    m_lastFloatPoint = pos();
    m_hasFloatPoint = true;
    OnFloat();
  } else {
    if (QMainWindow* frame = Frame()) m_lastDockArea = frame->toolBarArea(this);
    OnDock();
  }
}

void CTbToolBar::FloatAt(QPoint screenPoint) {
  QMainWindow* frame = Frame();
  if (!frame) return;
  if (!isWindow()) m_lastDockArea = frame->toolBarArea(this);
  // The bar stays an item of the frame's layout, which saves it as floating while it is a
  // window of its own.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  move(screenPoint);
  show();
  OnTopLevelChanged(true);
}

void CTbToolBar::Redock() {
  QMainWindow* frame = Frame();
  if (!frame) return;
  if (isWindow()) m_lastFloatPoint = pos();
  frame->addToolBar(m_lastDockArea, this);
  show();
  OnTopLevelChanged(false);
}

void CTbToolBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (isWindow())
    Redock();
  else
    FloatAt(m_hasFloatPoint ? m_lastFloatPoint : mapToGlobal(QPoint(0, 0)));
  event->accept();
}

} // namespace app
