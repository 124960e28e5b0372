// The document and page manager as the window manager's and the navigation manager's event
// sink: menu commands, the close request and the exit sequence, tool-window events for the
// host, tab selection, and the navigation events of the player view: the page's scan and page
// events, the lock, the cart, the routing of links and the busy indicator.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/pages/TabRouting.h"
#include "content/pages/library/CPagePanelContext.h"
#include "content/pages/library/ServerProbes.h"
#include "content/pages/tabs/TabEvents.h"
#include "shared/settings/Settings.h"


namespace pages {

namespace {

constexpr long kFirstScriptCommand = 0x1000;
constexpr int kLockIndicator = 1;
constexpr int kCommandNavigate = 256;
constexpr int kCommandHostEnding = 8192;
constexpr int kNavEventAddPrintToCart = 6;

/// Page events of the page plug-ins.
constexpr int kPageEventNavigating = 0;
constexpr int kPageEventClosing = 1;
constexpr int kPageEventLoaded = 2;
constexpr int kPageEventSavedPageLoaded = 3;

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
      if (m_navigatorWindow && window == m_navigatorWindow.Get()) {
        OpenNavigatorHelp();
        return S_OK;
      }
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
    case kEventCommand8025:
      OpenBrowserHelp();
      return S_OK;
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
  if (m_catalogUpdate) {
    // The navigation manager hears that the host is ending before the update stops, so the
    // update's last events reach no page.
    if (m_navigationManager) m_navigationManager->ExecCommand(kCommandHostEnding, nullptr);
    StopCatalogUpdate();
  }
  if (m_navigationManager) {
    m_pageComponents.clear();
    FirePagePluginListEvent(kPageEventClosing);
    m_navigationManager->DestroyView();
  }
  return S_OK;
}

HRESULT CLeafwardenOb::OnNavEvent(int code) {
  switch (code) {
    case kNavEventComplete:
      OnNavigationComplete();
      NotePackagePlayed();
      // A page picked from the history is not added to it again.
      if (!m_historyNavigation) AddCurrentPageToHistory();
      m_historyNavigation = false;
      UpdateOnlineStatus();
      break;
    case kNavEventAboutToNavigate: {
      const HRESULT result = FirePagePluginListEvent(kPageEventNavigating);
      if (result == S_OK)
        if (const com::ComPtr<IWMBusyIndicator> busy = FramePart<IWMBusyIndicator>()) busy->SetBusy(0);
      return result;
    }
    case kNavEventSecure:
    case kNavEventNotSecure:
      SetLockState(code == kNavEventSecure, true);
      break;
    case kNavEventAddToCart:
    case kNavEventAddPrintToCart:
      RunCartCommand(code);
      break;
    case kNavEventTogglePackageDetails:
      TogglePackagePanelLater();
      break;
    case kNavEventPageDataArrived:
      if (m_tabManager && m_tabManager->HasTab(kHomeTab)) m_tabManager->PostToPrimary(kHomeTab, kWmTabRefresh);
      break;
    default:
      break;
  }
  return S_OK;
}

void CLeafwardenOb::OnNavigationComplete() {
  if (!m_navigationManager) return;
  m_pageComponents.clear();
  m_pageControls.clear();
  // The panel and the scan wait for the page's scripts in event loops of their own: they run
  // after the navigation manager's event, not inside it, and one after the other, since a
  // script's wait nested in another's gets no answer until the inner wait has timed out.
  RunLater([this] {
    TogglePackagePanel();
    ScanPage();
  });
  if (m_savedLayoutPending) {
    // A saved file waits for its page: its layout is applied once that page has loaded.
    FirePagePluginListEvent(kPageEventSavedPageLoaded);
    navigation::OwnedBstr url;
    m_navigationManager->GetLocationURL(url.Out());
    if (m_savedLayoutPending && url.Get() && url.Text() == m_savedPageUrl) {
      ApplySavedLayout();
      m_savedLayoutPending = false;
    }
  } else {
    FirePagePluginListEvent(kPageEventLoaded);
  }
  UpdateButtonStates();
}

void CLeafwardenOb::TogglePackagePanelLater() {
  RunLater([this] { TogglePackagePanel(); });
}

void CLeafwardenOb::TogglePackagePanel() {
  if (!m_navigationManager) return;
  CPagePanelContext(m_navigationManager, com::ComPtr<INerbDownloadData>(m_downloadData.Get()),
                    PackageDetailSources{nullptr, &UrlAnswersOk, &LocalizeText, &AskPackagePrice})
      .TogglePackageInfoPanel();
}

void CLeafwardenOb::RunCartCommand(int code) {
  if (!m_tabManager || !m_navigationManager) return;
  navigation::OwnedBstr id;
  m_navigationManager->GetCurrentPackageID(id.Out());
  const std::string url = GetServerURL(code == kNavEventAddPrintToCart ? "AddPrintToCart" : "AddToCart") + id.Text();
  if (!m_tabManager->HasTab(kLibraryTab)) return;
  m_tabManager->SelectTab(kLibraryTab);
  m_tabManager->CallScript(kLibraryTab, "addToCart", {url});
}

void CLeafwardenOb::SetLockState(bool secure, bool throughTabs) {
  if (throughTabs && m_tabManager) {
    m_tabManager->SetPlayerLockState(secure ? 1 : 0);
    return;
  }
  if (const com::ComPtr<IWMStatusBar> status = FramePart<IWMStatusBar>())
    status->SetStatus(kLockIndicator, secure ? TRUE : FALSE, nullptr);
}

void CLeafwardenOb::ShowTabStatus(int lockState, int progress, int progressMax) {
  SetLockState(lockState != 0, false);
  UpdateProgress(progress, progressMax);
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
      *cancel = TRUE;
      DownloadTitle(text.substr(std::min(text.size(), std::string_view("download://").size())));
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
  UpdateProgress(progress, progressMax);
  return S_OK;
}

void CLeafwardenOb::UpdateProgress(long progress, long progressMax) {
  const com::ComPtr<IWMBusyIndicator> busy = FramePart<IWMBusyIndicator>();
  if (!busy) return;
  const bool website = m_tabManager && m_tabManager->GetActiveTabIndex() == kWebsiteTab;
  busy->SetBusy(website ? BusyPercent(progress, progressMax) : 0);
}

} // namespace pages
