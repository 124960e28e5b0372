#include "controls/transport/CMainFrame.h"

#include "shared/pictures/GdiPlusSession.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace transport {

CMainFrame::CMainFrame(QWidget* parent) : CBaseFrame(parent) { pictures::StartGdiPlus(); }

CMainFrame::~CMainFrame() { pictures::StopGdiPlus(); }

void CMainFrame::mousePressEvent(QMouseEvent* event) {
  if (QWidget* view = GetActiveView()) {
    QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  }
  CBaseFrame::mousePressEvent(event);
}

void CMainFrame::paintEvent(QPaintEvent*) {
  // The children paint over their own places, so the whole client area can be filled.
  QPainter painter(this);
  painter.fillRect(rect(), MarginColour());
}

} // namespace transport
