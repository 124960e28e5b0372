#include "app/ui/QtAppShell.h"

#include "app/settings/MachineSettings.h"
#include "app/SplashSkin.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CModalDlgCheck.h"
#include "app/ui/CSplashWnd.h"
#include "app/ui/FramePluginWindows.h"
#include "app/ui/SetupDialogCommands.h"
#include "app/ui/SystemWatch.h"
#include "pluginhost/ui/PluginWindows.h"

#include <QCoreApplication>
#include <QMetaObject>


namespace app {

QtAppShell::QtAppShell() = default;
QtAppShell::~QtAppShell() = default;

namespace {

/// While the splash shows, a click or key press anywhere closes it and goes no further.
class SplashInput final : public QObject {
 public:
  SplashInput(QtAppShell& shell, const QWidget& splash) : m_shell(shell), m_splash(splash) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (!m_splash.isVisible()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::KeyPress:
        m_shell.CloseSplash();
        return true;
      default:
        return false;
    }
  }

 private:
  QtAppShell& m_shell;
  const QWidget& m_splash;
};

} // namespace

void QtAppShell::CreateSplash() {
  if (m_splash) return;
  const std::string image = FindSplashImage(ReadMachineSetting("Installation", "Skin"));
  if (image.empty()) return;
  auto splash = std::make_unique<CSplashWnd>(QString::fromStdString(image));
  if (!splash->IsValid()) return;
  m_splash = std::move(splash);
  m_splashInput = std::make_unique<SplashInput>(*this, *m_splash);
  QCoreApplication::instance()->installEventFilter(m_splashInput.get());
  m_splash->show();
  m_splash->repaint();
}

void QtAppShell::ShowSplashStatus(std::string_view text) {
  // The start-up's steps, on the splash and the frame's status line while the splash shows;
  // a step of later work (a new song's engine) would stay on the status line after it.
  if (!m_splash || !m_splash->isVisible()) return;
  const std::string line(text);
  m_splash->SetStatus(line);
  if (m_frame) m_frame->SetStatusText(QString::fromStdString(line));
}

bool QtAppShell::SplashVisible() const { return m_splash && m_splash->isVisible(); }

void QtAppShell::CloseSplash() {
  if (!m_splash) return;
  QCoreApplication::instance()->removeEventFilter(m_splashInput.get());
  m_splash->CloseSplash();
}

bool QtAppShell::CreateMainFrame(song::CVelmoDoc&) {
  if (!m_app) return false;
  m_frame = std::make_unique<CMainFrame>(*m_app, IsSequencerWindowShown());
  m_handle = m_frame->Handle();
  m_pluginWindows = std::make_unique<pluginui::PluginWindows>(m_frame.get(), m_frame->PluginFrames().Hooks());
  m_frame->PluginFrames().Attach(m_pluginWindows.get());
  return true;
}

pluginhost::IPluginWindows* QtAppShell::PluginWindows() { return m_pluginWindows.get(); }

void QtAppShell::CurrentDocumentChanged(song::CVelmoDoc* previous) {
  if (m_frame) m_frame->CurrentSongChanged(previous);
}

bool QtAppShell::CanCloseSong(song::CVelmoDoc& doc) { return !m_frame || m_frame->CanCloseSong(doc); }

project::IFramePlacement* QtAppShell::FramePlacement() { return m_frame ? &m_frame->FramePlacement() : nullptr; }

int QtAppShell::ShowAudioSetup(int page) {
  if (!m_app) return 0;
  CloseSplash();
  return app::ShowAudioSetup(*m_app, m_frame.get(), page);
}

sys::HWND QtAppShell::MainWindow() { return m_handle; }

void QtAppShell::FinishStartup(bool shown) {
  if (m_frame) {
    m_frame->FinishStartup(shown);
    // The last start-up step is done.
    m_frame->SetStatusText({});
  }
  if (m_app && !m_system) m_system = std::make_unique<SystemWatch>(*m_app);
}

void QtAppShell::RaiseMainWindow() {
  // Called on the hand-over listener's thread: the frame is raised on its own.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [this] {
    if (m_frame) m_frame->Raise();
  }, Qt::QueuedConnection);
}

void QtAppShell::CloseMainFrame() {
  // Asked from inside the asking window's own command: the frame closes once that returns. A
  // request still queued when the frame goes (the program ended another way) goes with it.
  if (CMainFrame* frame = m_frame.get())
    QMetaObject::invokeMethod(frame, [frame] { frame->close(); }, Qt::QueuedConnection);
  else
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

bool QtAppShell::RunFrameCommand(pluginhost::FrameCommand command) {
  const std::uint16_t id = FrameCommandId(command);
  return m_frame && id != 0 && m_frame->Commands().Dispatch(id);
}

void QtAppShell::StartWatcher() {
  if (!m_watcher) {
    m_watcher = std::make_unique<CModalDlgCheck>();
    if (m_frame) m_frame->RegisterTransportBars(*m_watcher);
  }
  m_watcher->Start();
}

void QtAppShell::StopWatcher() {
  // Shutdown: no more device or session events reach the application, and the songs close
  // next, so the frame's song window goes before them.
  m_system.reset();
  if (m_frame) m_frame->DropSongWindow();
  if (m_watcher) m_watcher->RequestStop();
}

void QtAppShell::DestroyFrame() {
  m_system.reset();
  m_watcher.reset();
  CloseSplash();
  m_splashInput.reset();
  m_splash.reset();
  if (m_frame) m_frame->PluginFrames().Attach(nullptr);
  m_pluginWindows.reset();
  m_frame.reset();
  m_handle = nullptr;
}

} // namespace app
