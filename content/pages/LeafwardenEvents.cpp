// The document and page manager as the window manager's and the navigation manager's event
// sink: menu commands, the close request and the exit sequence, tool-window events for the
// host, tab selection, and the navigation events of the player view.
#include "content/pages/CLeafwardenOb.h"

namespace pages {

namespace {

constexpr long kFirstScriptCommand = 0x1000;

} // namespace

HRESULT CLeafwardenOb::OnWMEvent(int code, long param) {
  if ((code == kEventCommand || code == 2) && param >= kFirstScriptCommand) {
    RunUIScriptItems(static_cast<std::uint32_t>(param));
    return S_OK;
  }
  auto* window = reinterpret_cast<IWMWindow*>(static_cast<std::intptr_t>(param));
  switch (code) {
    case kEventMenuButton:
      OnMenuBarCommand(param);
      return S_OK;
    case kEventMainFrameDestroyed: {
      const com::ComPtr<IHostCommands> host = HostCommands();
      ShutDownAll();
      if (host) host->Exit();
      return S_OK;
    }
    case kEventWindowDestroyed: {
      const com::ComPtr<IHostCommands> host = HostCommands();
      if (!host) return S_FALSE;
      if (m_navigatorWindow && window == m_navigatorWindow.Get()) {
        ReleaseNavigator();
        return S_OK;
      }
      return host->OnToolWindowClosed(window);
    }
    case kEventActionButton: {
      const com::ComPtr<IHostCommands> host = HostCommands();
      if (!host) return S_FALSE;
      // The navigator's help is a help file of the system's own; it opens with the help side.
      if (m_navigatorWindow && window == m_navigatorWindow.Get()) return S_OK;
      return host->OnToolWindowAction(window);
    }
    case kEventCommand:
      OnMenuCommand(param);
      return S_OK;
    case kEventCloseRequest:
      return ExitRequest();
    case kEventWindowMoved: {
      const com::ComPtr<IHostCommands> host = HostCommands();
      return host ? host->OnToolWindowMoved(window) : S_FALSE;
    }
    case kEventTabSelected:
      SelectContentTab(static_cast<int>(param));
      return S_OK;
    default:
      return S_OK;
  }
}

HRESULT CLeafwardenOb::ExitRequest() {
  if (m_exitGranted) return E_FAIL;
  m_exitGranted = true;
  BOOL allow = TRUE;
  if (const com::ComPtr<IHostCommands> host = HostCommands()) host->CanExit(&allow);
  if (allow != TRUE) {
    m_exitGranted = false;
    return E_FAIL;
  }
  if (m_navigationManager) m_navigationManager->DestroyView();
  return S_OK;
}

HRESULT CLeafwardenOb::OnNavEvent(int code) {
  if (code == kNavEventComplete) {
    UpdateOnlineStatus();
  }
  return S_OK;
}

HRESULT CLeafwardenOb::OnBeforeNavigate(BSTR, BOOL* cancel) {
  if (cancel) *cancel = FALSE;
  return S_OK;
}

HRESULT CLeafwardenOb::OnProgressChange(LONG, LONG) { return S_OK; }

} // namespace pages
