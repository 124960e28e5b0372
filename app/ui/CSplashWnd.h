#pragma once
// The splash window: a borderless window with the skin's splash picture, the program's version
// and a status line with a growing row of dots. The user-interface thread is busy during
// start-up, so a drawing thread of the window steps the dots every 300 ms and asks for a
// repaint, which the user-interface thread carries out whenever it gets to it. The window
// closes at its first timer tick (750 ms) once the event loop runs, at a click or key press,
// or when start-up or shutdown closes it.

#include "app/SplashSkin.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <thread>

namespace app {

class CSplashWnd final : public QWidget {
 public:
  /// A window for the picture at `imagePath`; IsValid() false when it cannot be loaded.
  explicit CSplashWnd(const QString& imagePath);
  ~CSplashWnd() override;

  bool IsValid() const { return !m_picture.isNull(); }
  /// Replaces the status text (the dots start again) and repaints at once. [UI thread]
  void SetStatus(const std::string& text);
  /// Stops the drawing thread and closes the window. [UI thread]
  void CloseSplash();
  /// The status line as drawn now.
  std::string StatusLine() const { return m_status.Line(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Animate();

  QImage m_picture;
  QString m_version;
  SplashStatusLine m_status;
  std::atomic<bool> m_running{false};
  std::thread m_drawing;
};

} // namespace app
