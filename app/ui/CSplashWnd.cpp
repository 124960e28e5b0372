/*
 * Shows a picture with the version and a moving status line while another thread animates the
 * dots. That thread only steps the status text and queues updates; painting stays on the thread
 * that owns the widget. A timer tick, click, key press or the destructor all end in CloseSplash,
 * which stops the thread before the window closes.
 */
#include "app/ui/CSplashWnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <chrono>

namespace app {

CSplashWnd::CSplashWnd(const QString& imagePath)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(imagePath) {
  setObjectName("Tunelark");
  setWindowTitle("Tunelark");
  // Without a picture neither timer nor thread starts, so CloseSplash has no thread to join.
  if (m_picture.isNull()) return;
  m_version = QCoreApplication::applicationVersion();
  setFixedSize(m_picture.size());
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  startTimer(750);
  m_running = true;
  m_drawing = std::thread([this] { Animate(); });
}

CSplashWnd::~CSplashWnd() { CloseSplash(); }

void CSplashWnd::Animate() {
  // A step every 300 ms; a stop request is seen within 20 ms.
  while (m_running) {
    m_status.Step();
    // Queued because widgets may be touched only from the user-interface thread; a direct call
    // would repaint from this one.
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    for (int i = 0; i < 15 && m_running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void CSplashWnd::SetStatus(const std::string& text) {
  m_status.SetText(text);
  repaint();
}

void CSplashWnd::CloseSplash() {
  m_running = false;
  // Destroying a joinable std::thread ends the program, so it is joined here; later calls find
  // nothing to join.
  if (m_drawing.joinable()) m_drawing.join();
  close();
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, m_picture);
  QFont font("Arial");
  font.setPointSize(8);
  painter.setFont(font);
  const int height = painter.fontMetrics().height();
  // Rounds up for odd heights: 301 gives 151.
  const int middle = this->height() - this->height() / 2;
  painter.setPen(QColor(0x60, 0x60, 0x60));
  painter.drawText(QRect(1, middle + 30 - height, width(), height), Qt::AlignHCenter, m_version);
  painter.setPen(QColor(0x65, 0x65, 0x65));
  painter.drawText(QRect(100, middle + 42 - height, width() - 99, height), Qt::AlignLeft,
                   QString::fromStdString(m_status.Line()));
}

void CSplashWnd::timerEvent(QTimerEvent*) { CloseSplash(); }
void CSplashWnd::mousePressEvent(QMouseEvent*) { CloseSplash(); }
void CSplashWnd::keyPressEvent(QKeyEvent*) { CloseSplash(); }

} // namespace app
