#include "app/ui/QtAppShell.h"

#include "app/settings/MachineSettings.h"
#include "app/ui/CMainFrame.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <iostream>

namespace app {

QtAppShell::QtAppShell() = default;
QtAppShell::~QtAppShell() = default;

void QtAppShell::ShowSplashStatus(std::string_view text) {
  if (m_frame) m_frame->SetStatusText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

bool QtAppShell::CreateMainFrame(song::CVelmoDoc&) {
  if (!m_app) return false;
  m_frame = std::make_unique<CMainFrame>(*m_app, IsSequencerWindowShown());
  m_handle = m_frame->Handle();
  return true;
}

sys::HWND QtAppShell::MainWindow() { return m_handle; }

void QtAppShell::FinishStartup(bool shown) {
  if (m_frame) m_frame->FinishStartup(shown);
}

void QtAppShell::RaiseMainWindow() {
  // Called on the hand-over listener's thread: the frame is raised on its own.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [this] {
    if (m_frame) m_frame->Raise();
  }, Qt::QueuedConnection);
}

void QtAppShell::DestroyFrame() {
  m_frame.reset();
  m_handle = nullptr;
}

} // namespace app
