/*
 * Sets up the window manager and main frame, passes on requests from the host, the tabs and the
 * pages, and takes everything down again. Construction may leave the window manager or the frame
 * null, and the navigation manager is absent before start-up, so methods test the parts they use.
 * A timer drives the status bar, tells the tabs of connection changes and refreshes the page
 * buttons. Opened files and page commands mostly end as calls on the navigation manager. Teardown
 * can run twice, from `ShutDown` and from the destructor, so its steps check for or reset what
 * they release.
 */
#include "content/pages/CLeafwardenOb.h"

#include "content/pathwarden/SongPage.h"
#include "content/navigation/BstrText.h"
#include "content/pages/PageFileKind.h"
#include "content/resources/IAssetshelf.h"
#include "content/web/WebClient.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/SinkConnection.h"
#include "platform/com/WideText.h"
#include "platform/sys/ModulePath.h"
#include "shared/files/FilePaths.h"
#include "shared/settings/Settings.h"

#include <algorithm>

namespace pages {

namespace {

using navigation::OwnedBstr;

constexpr int kOnlineTimerMs = 2000;

/// The status bar's indicators.
constexpr int kStatusOnlineIndicator = 2;
constexpr int kStatusText = 3;
constexpr int kStatusSecureIndicator = 1;

// Its address also serves `ShutDownAll` as a location inside this module, by which the module is
// kept loaded.
bool IsOnline() { return web::IsInternetOnline(); }

} // namespace

// Failure is not reported here: without a window manager `GetWindowManager` answers E_FAIL.
CLeafwardenOb::CLeafwardenOb(LeafwardenServices services) : m_services(std::move(services)) {
  CreateWindowManager();
}

CLeafwardenOb::~CLeafwardenOb() {
  m_deferredCalls.reset();  // no waiting call may run on what the rest takes down
  ShutDownAll();
  // Released after the shut-down steps, which leave the tab manager alone; it was created with a
  // reference to this object and must not outlive it.
  m_tabManager.reset();
  ClearMenus();
}

void CLeafwardenOb::CreateWindowManager() {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(L"Paneward.PanewardOb", &clsid)) ||
      FAILED(com::CreateInstance(clsid, m_windowManager, CLSCTX_ALL)) || !m_windowManager)
    return;
  // The frame is at most 1000 by 736 and never larger than the screen: 1920 by 1080 gives 1000 by
  // 736, 800 by 600 gives 800 by 600.
  const int width = std::min(m_services.screenWidth, 1000);
  const int height = std::min(m_services.screenHeight, 736);
  // The configured skin counts only when its file exists; otherwise skin.xml is searched from the
  // module's folder, and the path stays empty when that fails too.
  std::string skin = settings::ReadSettingText(L"Installation", L"Skin", "");
  if (skin.empty() || !files::IsRegularFile(skin)) {
    const std::string folder = files::FindFolderContaining(m_services.moduleFolder, "skin.xml");
    skin = folder.empty() ? std::string() : folder + "/skin.xml";
  }
  m_windowManager->LoadSkin(OwnedBstr(skin).Get());
  WMWindowInfo info{};
  info.kind = 1;
  info.right = width;
  info.bottom = height;
  // `info` only borrows the text's pointer, so the title must live until the window has been
  // created.
  OwnedBstr title("Tunelark");
  info.title = title.Get();
  info.showState = 3;  // created without showing
  m_windowManager->CreateWindow(m_mainWindow.Put(), &info);
  m_windowManager->SetEventSink(this);
  // Without a frame there is no status bar to update and no place for tabs, so neither the timer
  // nor the tab manager is made.
  if (!m_mainWindow) return;
  m_onlineTimer = std::make_unique<QTimer>();
  m_onlineTimer->setInterval(kOnlineTimerMs);
  QObject::connect(m_onlineTimer.get(), &QTimer::timeout, [this] { UpdateOnlineStatus(); });
  m_onlineTimer->start();
  if (m_services.createTabManager) m_tabManager = m_services.createTabManager(m_mainWindow.Get(), *this);
}

HRESULT CLeafwardenOb::SetPluginManager(IUnknown* manager) {
  if (!manager) return E_POINTER;
  // The old manager is disconnected while it is still held, since its cookie means nothing to the
  // new one.
  if (m_pluginManager && m_pluginManagerCookie)
    com::UnadviseSink(m_pluginManager.Get(), IPluginManagerEventSink::kIid, m_pluginManagerCookie);
  m_pluginManagerCookie = 0;
  m_pluginManager = com::ComPtr<IUnknown>(manager);
  com::AdviseSink(manager, IPluginManagerEventSink::kIid, static_cast<IPluginManagerEventSink*>(this),
                  &m_pluginManagerCookie);
  return S_OK;
}

HRESULT CLeafwardenOb::GetWindowManager(IPaneward2** manager) {
  if (!manager) return E_POINTER;
  // On success the caller receives a reference of its own and has to release it.
  if (!m_windowManager) return E_FAIL;
  *manager = m_windowManager.Get();
  (*manager)->AddRef();
  return S_OK;
}

HRESULT CLeafwardenOb::GetLocationURL(BSTR* url) {
  if (!url) return E_POINTER;
  if (!m_navigationManager) return E_FAIL;
  return m_navigationManager->GetLocationURL(url);
}

// Chooses by the kind of file; a null path or a file of another kind does nothing and still
// answers S_OK.
HRESULT CLeafwardenOb::OpenFile(LPCOLESTR path) {
  if (!path) return S_OK;
  switch (PageFileKindOf(com::ToUtf8(path))) {
    case PageFileKind::Package:
      InstallPackages(com::ToUtf8(path));
      break;
    case PageFileKind::SavedFile:
      LoadSavedFile(1, com::ToUtf8(path));
      break;
    case PageFileKind::Song:
      // The song's place and speed show in the full transport strip, its name on the player's
      // page, which takes it from its address.
      if (m_tabManager) {
        m_tabManager->ActivatePlayerTab();
        m_tabManager->ShowPlayControls(true);
      }
      if (m_navigationManager) m_navigationManager->Navigate(OwnedBstr(pathwarden::SongPageUrl(com::ToUtf8(path))).Get());
      break;
    case PageFileKind::Other:
      break;
  }
  return S_OK;
}

HRESULT CLeafwardenOb::ShutDown() {
  ShutDownAll();
  return S_OK;
}

// Stops the sources of new work first (the timer, the catalogue update), then lets the windows go,
// and last the managers. Each event sink is disconnected while its manager is still held.
void CLeafwardenOb::ShutDownAll() {
  if (m_onlineTimer) m_onlineTimer->stop();
  StopCatalogUpdate();
  if (m_navigatorObject || m_navigatorWindow) ReleaseNavigator();
  m_historyList = nullptr;
  m_mainWindow = nullptr;
  if (m_windowManager) {
    // From here on the window manager's events no longer reach this object, although the manager
    // itself lives a little longer.
    m_windowManager->SetEventSink(nullptr);
    // The main frame reports its destruction before its child windows go, and they still call
    // the window manager as they do: it is let go once the current event is over. At the end
    // of the program that event may be dropped only when the application goes, after the
    // component runtime has let this module go: the module stays loaded for it.
    sys::KeepModuleLoaded(reinterpret_cast<const void*>(&IsOnline));
    // The empty call exists for what it captures: the last reference held here is released when
    // the call is destroyed.
    QTimer::singleShot(0, [windowManager = std::move(m_windowManager)] {});
    m_windowManager = nullptr;
  }
  if (m_pluginManager && m_pluginManagerCookie)
    com::UnadviseSink(m_pluginManager.Get(), IPluginManagerEventSink::kIid, m_pluginManagerCookie);
  m_pluginManagerCookie = 0;
  m_pluginManager = nullptr;
  ReleaseDownloadManager();
  if (m_navigationManager) {
    m_navigationManager->SetDownloadManager(nullptr);
    if (m_navigationCookie)
      com::UnadviseSink(m_navigationManager.Get(), IPathwardenEventSink::kIid, m_navigationCookie);
    m_navigationCookie = 0;
    m_navigationManager = nullptr;
  }
}

// Falls back to `name` when the library cannot be created, the lookup fails or the text is null,
// so the result can always be shown.
std::string CLeafwardenOb::LocalizeText(const std::string& name) {
  com::ComPtr<IAssetshelf> library;
  OwnedBstr text;
  if (FAILED(com::CreateInstance(resources::kClsidResources, library)) || !library ||
      FAILED(library->GetStringResourceByName(OwnedBstr(name).Get(), text.Out())) || !text.Get())
    return name;
  return text.Text();
}

com::ComPtr<IHostCommands> CLeafwardenOb::HostCommands() const {
  com::ComPtr<IHostCommands> commands;
  if (m_pluginManager) m_pluginManager->QueryInterface(IHostCommands::kIid, commands.PutVoid());
  return commands;
}

void CLeafwardenOb::UpdateOnlineStatus() {
  const com::ComPtr<IWMStatusBar> status = FramePart<IWMStatusBar>();
  if (!status) return;
  // Asked once per run, so that the indicators, the text and the tabs all show the same state.
  const bool online = IsOnline();
  if (online) {
    status->SetStatus(kStatusOnlineIndicator, TRUE, nullptr);
    const std::string text = m_loggedOn ? "You are currently logged on as " + m_userName : "You are currently online";
    status->SetStatus(kStatusText, FALSE, OwnedBstr(text).Get());
  } else {
    status->SetStatus(kStatusOnlineIndicator, FALSE, nullptr);
    status->SetStatus(kStatusText, FALSE, OwnedBstr("You are currently offline").Get());
    status->SetStatus(kStatusSecureIndicator, FALSE, nullptr);
  }
  // Posted on a change only. As `m_wasOnline` starts false, a first run on line is announced and a
  // first run off line is not.
  if (m_tabManager && online != m_wasOnline) m_tabManager->PostConnectionState(online);
  m_wasOnline = online;
  UpdatePageButtons();
}

void CLeafwardenOb::UpdatePageButtons() {
  // The flags describe the player's page, so they are fetched only while its tab is the active
  // one.
  if (!m_navigationManager || !m_tabManager || m_tabManager->GetActiveTabIndex() != kPlayerTab) return;
  int flags = 0;
  if (m_navigationManager->GetCommandState(&flags) == S_OK) m_tabManager->SetPageButtons(flags);
}

void CLeafwardenOb::ApplyTabChrome(int index) {
  if (!m_windowManager) return;
  const com::ComPtr<IWMMenuBar> menuBar = FramePart<IWMMenuBar>();
  if (!menuBar) return;
  const bool player = index == kPlayerTab;
  m_windowManager->ShowToolWindows(player ? TRUE : FALSE);
  menuBar->SetMenuState(player ? 1 : 2, 2, kByPosition);
}

// The tab is switched first; the frame's tool windows and menu bar then follow the same index.
void CLeafwardenOb::SelectContentTab(int index) {
  if (m_tabManager) m_tabManager->ShowTab(index);
  ApplyTabChrome(index);
}

HRESULT CLeafwardenOb::OnPluginManagerEvent(long code, long) {
  // Code 0: the host's page plug-ins changed.
  if (code == 0) UpdateButtonStates();
  return S_OK;
}

// Refuses by default: without a navigation manager, without its policy interface or when the
// policy leaves the flag alone, `permitted` stays FALSE.
bool CLeafwardenOb::IsPermittedUrl(const std::string& url) {
  com::ComPtr<IPathwardenUrlPolicy> policy;
  BOOL permitted = FALSE;
  if (m_navigationManager &&
      SUCCEEDED(m_navigationManager->QueryInterface(IPathwardenUrlPolicy::kIid, policy.PutVoid())))
    policy->IsPermittedURL(OwnedBstr(url).Get(), &permitted);
  return permitted == TRUE;
}

void CLeafwardenOb::NavigateViaLoadingPage(const std::string& url) {
  constexpr int kLoadingPageFirst = 0x4000;
  if (m_navigationManager) m_navigationManager->ExecCommand(kLoadingPageFirst, OwnedBstr(url).Get());
}

void CLeafwardenOb::OnPlayerPageEvent(int code) {
  // Indexed by code - 1: code 1 sends command 8, code 3 sends 128 and code 7 sends 2.
  static constexpr int kCommands[] = {8, 4, 128, 64, 32, 1, 2};
  if (code >= 1 && code <= 7) {
    if (m_navigationManager) m_navigationManager->ExecCommand(kCommands[code - 1], nullptr);
    return;
  }
  if (code != 8) return;
  // Stays FALSE while no list exists yet, so the first code 8 creates the list and shows it.
  BOOL visible = FALSE;
  if (m_historyList) m_historyList->IsVisible(&visible);
  ShowHistoryList(!visible);
}

IWMDropDownMenu* CLeafwardenOb::HistoryList(bool create) {
  if (!m_historyList && create && !m_historyListTried && m_windowManager) {
    // Set before the attempt, so a window manager that cannot make the list is asked only once.
    m_historyListTried = true;
    com::ComPtr<IUnknown> list;
    if (SUCCEEDED(m_windowManager->CreateDropDownMenu(list.Put(), 1)) && list)
      list->QueryInterface(IWMDropDownMenu::kIid, m_historyList.PutVoid());
  }
  return m_historyList.Get();
}

void CLeafwardenOb::ShowHistoryList(bool show) {
  // A list that was never shown is not made to be hidden.
  if (!HistoryList(show)) return;
  if (show) {
    // Refilled at each showing, so the list follows the history as it is now.
    m_historyList->RemoveAllItems();
    const auto& items = m_urlHistory.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Ids count from 1: with three items they are 1 to 3, and item 3, the newest, gets TRUE in
      // both last arguments.
      const int id = static_cast<int>(i) + 1;
      const BOOL newest = i + 1 == items.size() ? TRUE : FALSE;
      m_historyList->AddItem(id, m_urlHistory.IsCurrent(id) ? 4 : 0, OwnedBstr(items[i].title).Get(), newest, newest);
    }
  }
  m_historyList->Show(show ? TRUE : FALSE);
}

} // namespace pages
