#include "content/pathwardenview/ViewServices.h"

#include "content/pathwardenview/CNerbBrowserView.h"
#include "content/pathwardenview/DesktopShell.h"
#include "platform/sys/MessageBox.h"

#include <QApplication>
#include <QMetaObject>

namespace pathwardenview {
namespace {

/// The protocol's module state; each view puts the engine's handlers into its own profile.
class EngineSchemeRegistration final : public pathwarden::SchemeRegistration {
 public:
  bool Register(const pathwarden::ProtocolServices& services) override {
    pathwarden::ProtocolModuleInit(services);
    return true;
  }
  void Unregister() override { pathwarden::ProtocolModuleTerm(); }
};

/// A view inside the host's window `parent`; null when that is no widget of this process. The
/// navigation manager's window arguments are the hosts' widgets (every module of the process
/// shares them, unlike the handle tables each module keeps).
pathwarden::BrowserView* MakeView(HWND parent, pathwarden::CBrowserViewCallback& callback, HWND* window) {
  auto* host = reinterpret_cast<QWidget*>(parent);
  if (!host || !QApplication::allWidgets().contains(host)) return nullptr;
  auto* view = new CNerbBrowserView(&callback, host);
  view->setGeometry(0, 0, 0, 0);
  view->show();
  *window = reinterpret_cast<HWND>(static_cast<QWidget*>(view));
  return view;
}

/// The prompt for a missing package medium, through the program's message boxes.
bool AskForMedia(const std::string& text, const std::string& caption) {
  return sys::MessageBox(0, text, caption, sys::MB_OKCANCEL) == sys::IDOK;
}

} // namespace

void AddBrowserView(pathwarden::PathwardenServices& services) {
  services.createView = &MakeView;
  services.schemes = std::make_unique<EngineSchemeRegistration>();
  if (!services.askForMedia) services.askForMedia = &AskForMedia;
  if (!services.shell) services.shell = &DesktopShell::Instance();
  // Events raised on worker threads reach the manager's sinks through the Qt event loop.
  services.postToOwnerThread = [](std::function<void()> task) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
    }
  };
}

} // namespace pathwardenview
