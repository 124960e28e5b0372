#pragma once
// CMainFrame: the sequencer frame of a song. Unless the developer switch shows it, the frame
// is never shown and is disabled after start-up: the user works in the content side's windows
// and in plug-in windows, and the frame still receives the program's window messages (the
// command-line hand-over, the songs' state messages), dropped files and the system's session,
// power and device events. Its client area stays empty here: the track views fill it.

#include <QMainWindow>

#include "platform/sys/MessageTarget.h"

class QLabel;

namespace app {

class CVelmoApp;

class CMainFrame final : public QMainWindow {
 public:
  /// The frame of the application's current song; `shown` is the developer switch.
  CMainFrame(CVelmoApp& app, bool shown);
  ~CMainFrame() override;

  /// The frame's message id (a window handle of the program's message targets).
  sys::HWND Handle();
  /// After start-up: hidden and disabled unless the developer switch is set.
  void FinishStartup(bool shown);
  /// Brings the frame (when shown) to the front. [UI thread]
  void Raise();
  /// The text of status-bar pane 0.
  void SetStatusText(const QString& text);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void OnOpenHandedOverCommandLine();

  CVelmoApp& m_app;
  bool m_shown;
  QLabel* m_panes[4] = {};
};

} // namespace app
