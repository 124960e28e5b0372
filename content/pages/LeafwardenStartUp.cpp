// The document and page manager's start-up: the navigation manager, the catalogue, the HTML
// view with the four content tabs, the menus and the navigator pane, each step announced on
// the host's splash window; the main frame is shown last.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/SinkConnection.h"
#include "content/pages/NavigatorPlacement.h"
#include "content/pages/WindowWidgets.h"
#include "shared/settings/PluginPos.h"

#include <QTimer>
#include <QWidget>

namespace pages {

namespace {

using navigation::OwnedBstr;

constexpr int kNavigatorControlId = 9000;
constexpr int kShowNormal = 4;

} // namespace

void CLeafwardenOb::ShowSplashText(const std::string& text) {
  com::ComPtr<IPagePluginManager> host;
  com::ComPtr<IUnknown> splashObject;
  com::ComPtr<ISplashWindow> splash;
  if (!m_pluginManager || FAILED(m_pluginManager->QueryInterface(IPagePluginManager::kIid, host.PutVoid())) ||
      FAILED(host->GetSplashWindow(splashObject.Put())) || !splashObject ||
      FAILED(splashObject->QueryInterface(ISplashWindow::kIid, splash.PutVoid())))
    return;
  splash->SetText(OwnedBstr(text).Get());
}

HRESULT CLeafwardenOb::StartUp() {
  ShowSplashText("Creating Navigation Manager");
  CLSID clsid{};
  if (SUCCEEDED(CLSIDFromProgID(L"Pathwarden.PathwardenOb", &clsid)))
    com::CreateInstance(clsid, m_navigationManager, CLSCTX_ALL);
  ShowSplashText("Creating Download Manager");
  CreateDownloadManager();
  PrepareCatalogUpdate();
  ShowSplashText("Validating catalog");
  if (RefreshLocalPackageConfigurations()) {
    ShowSplashText("Upgrading catalog");
    RunFullLibraryPass();
  }
  ShowSplashText("Updating catalog");
  UpdateCatalog();
  if (m_navigationManager) {
    ShowSplashText("Creating browser");
    CreateBrowser();
    ShowSplashText("Creating menus");
    UpdateOnlineStatus();
    RefreshToolComponents();
    BuildMenus();
  }
  if (m_pendingOpen) {
    ShowSplashText("Auto-loading");
    LoadSavedFile(m_pendingOpen->kind, m_pendingOpen->path);
    m_pendingOpen.reset();
  }
  ShowSplashText("Creating sidebar");
  OpenForceDockedComponents();
  ShowSplashText("Creating Navigator");
  CreateNavigator();
  ShowSplashText("Updating menus");
  if (m_tabManager) ApplyTabChrome(m_tabManager->GetActiveTabIndex());
  if (m_mainWindow) m_mainWindow->SetShowState(kShowNormal);
  RunPendingInstall();
  return S_OK;
}

void CLeafwardenOb::CreateBrowser() {
  QWidget* parent = ContentWidget(MainFrameWidget(m_mainWindow.Get()), m_mainWindow.Get());
  if (!parent) return;
  // The navigation manager's window arguments are widget addresses.
  WidgetHWND viewWindow = nullptr;
  if (m_navigationManager->CreateView(reinterpret_cast<WidgetHWND>(parent), &viewWindow) != S_OK) return;
  com::AdviseSink(m_navigationManager.Get(), IPathwardenEventSink::kIid, static_cast<IPathwardenEventSink*>(this),
                  &m_navigationCookie);
  auto* view = reinterpret_cast<QWidget*>(viewWindow);
  if (!view) return;
  view->setGeometry(parent->rect());
  CreateTabs(view);
}

void CLeafwardenOb::CreateTabs(QWidget* viewWindow) {
  if (!m_tabManager) return;
  m_tabManager->AddHtmlTab({"My Homepage", "x-nerblib://navigator/home/Home.html", "", kHomeTab, 0, 1});
  m_tabManager->AddHtmlTab({"Library", "x-nerblib://navigator/catalog/LibraryView.html?handle=full_content&filter=all",
                            GetServerURL("Cart"), kLibraryTab, 0, 0});
  m_tabManager->AddPlayerTab({"Player", "x-nerblib://navigator/transport/transport2.html", "", kPlayerTab, 39, 20},
                             viewWindow);
  m_tabManager->AddHtmlTab({"Website", m_services.websiteUrl, "x-nerblib://navigator/browserbar.html", kWebsiteTab,
                            35, 18});
  m_tabManager->SelectTab(kHomeTab);
}

void CLeafwardenOb::CreateNavigator() {
  if (!m_windowManager) return;
  const OwnedBstr title(LocalizeText("Navigator"));
  WMWindowInfo info{};
  info.kind = 2;
  info.left = 833;
  info.right = 1024;
  info.bottom = 600;
  RECT saved{};
  DWORD state = 0;
  if (settings::LoadPluginPos(kNavigatorPlacementName, saved, state, {m_services.screenWidth, m_services.screenHeight})) {
    info.left = saved.left;
    info.top = saved.top;
    info.right = saved.right;
    info.bottom = saved.bottom;
  }
  info.placement = 1;
  info.title = title.Get();
  info.controlId = kNavigatorControlId;
  if (FAILED(m_windowManager->CreateWindow(m_navigatorWindow.Put(), &info)) || !m_navigatorWindow) return;
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(L"Pathpane.Pathpane.1", &clsid)) ||
      FAILED(com::CreateInstance(clsid, m_navigatorObject, CLSCTX_ALL)) || !m_navigatorObject)
    return;
  m_navigatorObject->RegisterNavigationManager(m_navigationManager.Get());
  QWidget* paneWidget = ContentWidget(MainFrameWidget(m_mainWindow.Get()), m_navigatorWindow.Get());
  if (!paneWidget) return;
  com::ComPtr<IControlWindow> control;
  if (FAILED(CLSIDFromProgID(L"Pathpane.PathpaneCtrl.1", &clsid)) ||
      FAILED(com::CreateInstance(clsid, control, CLSCTX_ALL)) || !control)
    return;
  // The pane is laid out later (and again whenever the side bar or the window changes): the
  // control follows it.
  m_navigatorContainer = ControlContainer::Create(*paneWidget, std::move(control));
}

void CLeafwardenOb::ReleaseNavigator() {
  m_navigatorContainer.reset();
  // The pane reports its destruction from its destructor, where the window manager's object
  // must not go yet: the pane's interface is let go once the current event is over.
  QTimer::singleShot(0, [pane = std::move(m_navigatorWindow)] {});
  m_navigatorWindow = nullptr;
  m_navigatorObject = nullptr;
}

} // namespace pages
