#include "reporter/ui/CMainFrame.h"

#include "reporter/ui/zolm_courierView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace courier {

CMainFrame::CMainFrame() {
  setWindowTitle("Corvane Tunelark Helper");
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kWidth, kHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
  }
}

void CMainFrame::SetView(zolm_courierView* view) {
  m_view = view;
  setCentralWidget(view);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (m_view) m_view->ReleaseProxy();
  event->accept();
}

} // namespace courier
