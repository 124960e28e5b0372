#include "content/navigation/view/ViewServices.h"

#include "content/navigation/view/CNerbBrowserView.h"
#include "platform/qtwindow/WindowHandle.h"

namespace navigation {
namespace {

/// The protocol's module state; each view puts the engine's handlers into its own profile.
class EngineSchemeRegistration final : public SchemeRegistration {
 public:
  bool Register(const ProtocolServices& services) override {
    ProtocolModuleInit(services);
    return true;
  }
  void Unregister() override { ProtocolModuleTerm(); }
};

/// A view inside the host's window `parent`; null when that is no window of this process. The
/// component interfaces carry the window handles of platform/sys as their HWND.
BrowserView* MakeView(HWND parent, CBrowserViewCallback& callback, HWND* window) {
  QWidget* host = qtwindow::WidgetOf(reinterpret_cast<sys::HWND>(parent));
  if (!host) return nullptr;
  auto* view = new CNerbBrowserView(&callback, host);
  view->setGeometry(0, 0, 0, 0);
  view->show();
  *window = reinterpret_cast<HWND>(qtwindow::HandleOf(view));
  return view;
}

} // namespace

void AddBrowserView(PathwardenServices& services) {
  services.createView = &MakeView;
  services.schemes = std::make_unique<EngineSchemeRegistration>();
}

} // namespace navigation
