// The document and page manager as the window manager's and the navigation manager's event
// sink: menu commands, the close request and the exit sequence, tool-window events for the
// host, tab selection, and the navigation events of the player view.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/pages/TabRouting.h"

namespace pages {

namespace {

constexpr long kFirstScriptCommand = 0x1000;
constexpr int kLockIndicator = 1;
constexpr int kCommandNavigate = 256;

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
    case kEventDropDownChoice:
      if (const std::string url = m_urlHistory.GoTo(static_cast<int>(param)); !url.empty() && m_navigationManager) {
        m_historyNavigation = true;
        m_navigationManager->ExecCommand(kCommandNavigate, navigation::OwnedBstr(url).Get());
      }
      ShowHistoryList(false);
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
  switch (code) {
    case kNavEventComplete:
      // A page picked from the history is not added to it again.
      if (!m_historyNavigation) AddCurrentPageToHistory();
      m_historyNavigation = false;
      UpdateOnlineStatus();
      break;
    case kNavEventSecure:
    case kNavEventNotSecure:
      if (const com::ComPtr<IWMStatusBar> status = FramePart<IWMStatusBar>())
        status->SetStatus(kLockIndicator, code == kNavEventSecure ? TRUE : FALSE, nullptr);
      break;
    default:
      break;
  }
  return S_OK;
}

HRESULT CLeafwardenOb::OnBeforeNavigate(BSTR url, BOOL* cancel) {
  if (!cancel) return E_POINTER;
  const std::string text = navigation::BstrText(url);
  // The scheme decides: text elsewhere in the address (a query naming a web page) does not.
  switch (RoutePlayerNavigation(text)) {
    case PlayerRoute::WebsiteTab:
      *cancel = TRUE;
      if (!m_tabManager) return E_FAIL;
      m_tabManager->NavigateTab(kWebsiteTab, text);
      return S_OK;
    case PlayerRoute::Download:
      // Downloading a package comes with the download side of the manager.
      *cancel = TRUE;
      return S_OK;
    case PlayerRoute::PlayerTab:
      if (m_tabManager) m_tabManager->ActivatePlayerTab();
      return S_OK;
    case PlayerRoute::None:
      break;
  }
  return E_FAIL;
}

HRESULT CLeafwardenOb::OnProgressChange(LONG progress, LONG progressMax) {
  const com::ComPtr<IWMBusyIndicator> busy = FramePart<IWMBusyIndicator>();
  if (!busy) return S_OK;
  const bool website = m_tabManager && m_tabManager->GetActiveTabIndex() == kWebsiteTab;
  busy->SetBusy(website ? BusyPercent(progress, progressMax) : 0);
  return S_OK;
}

} // namespace pages
