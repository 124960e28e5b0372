#pragma once
// The document and page manager: created by its host, it creates the window manager with the
// hidden main frame, then on StartUp the navigation manager, the HTML view with the four
// content tabs, the menus from the menu file and the navigator pane, and shows the main frame.
// It is the window manager's event sink and the navigation manager's, runs the program
// actions that menus and pages name, and hands the host's commands on. [UI thread]

#include "content/pages/ComponentInterfaces.h"
// (first: it settles which HWND is which)
#include "content/pages/CUIScript.h"
#include "content/pages/HostInterfaces.h"
#include "content/pages/ILeafwarden.h"
#include "content/pages/LeafwardenServices.h"
#include "content/pages/TabHost.h"
#include "content/pages/UrlHistory.h"
#include "content/pages/ProgramActions.h"
#include "content/pages/SkinList.h"
#include "platform/com/ComObject.h"

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace pages {

class CLeafwardenOb final
    : public com::ComObject<ILeafwarden, IWMEventSink, IPathwardenEventSink, IPluginManagerEventSink>,
      public TabHost {
 public:
  /// Creates the window manager, loads the skin and creates the main frame hidden.
  explicit CLeafwardenOb(LeafwardenServices services);

  // ---- ILeafwarden -------------------------------------------------------------------------
  HRESULT OpenFile(LPCOLESTR path) override;
  HRESULT SetPluginManager(IUnknown* manager) override;
  HRESULT GetWindowManager(IPaneward2** manager) override;
  HRESULT ShutDown() override;
  HRESULT GetLocationURL(BSTR* url) override;
  HRESULT StartUp() override;

  // ---- IWMEventSink ------------------------------------------------------------------------
  HRESULT OnWMEvent(int code, long param) override;

  // ---- IPathwardenEventSink ----------------------------------------------------------------
  HRESULT OnNavEvent(int code) override;
  HRESULT OnBeforeNavigate(BSTR url, BOOL* cancel) override;
  HRESULT OnProgressChange(LONG progress, LONG progressMax) override;

  // ---- IPluginManagerEventSink -------------------------------------------------------------
  HRESULT OnPluginManagerEvent(long code, long param) override;

  // ---- TabHost -----------------------------------------------------------------------------
  bool IsPermittedUrl(const std::string& url) override;
  void OpenInPlayer(const std::string& url) override;
  /// 1 back, 2 forward, 3 stop, 4 refresh, 5 home, 6 next page, 7 previous page (commands of
  /// the navigation manager), 8 shows or hides the URL history list.
  void OnPlayerPageEvent(int code) override;
  std::string ModuleFolder() const override { return m_services.moduleFolder; }

  /// Runs the action named `name` (without regard to case); an unknown name does nothing.
  void RunProgramAction(const std::string& name);
  /// Performs every menu-file entry whose command id is `commandId`, in list order.
  void RunUIScriptItems(std::uint32_t commandId);
  /// Reads the menu file and builds the menu bar's menus from it.
  void BuildMenus();
  /// The resource library's text for `name`, or `name` itself when it has none.
  static std::string LocalizeText(const std::string& name);

  /// The menu file's entries.
  CUIScript& MenuScript() { return m_menuScript; }
  /// The popup of each menu-bar menu, in menu-bar order.
  const std::vector<HMENU>& MenuPopups() const { return m_menuPopups; }
  TabManager* Tabs() { return m_tabManager.get(); }
  CUrlHistory& UrlHistory() { return m_urlHistory; }
  /// The main frame; null before it exists and after shut-down.
  IWMWindow* MainWindow() const { return m_mainWindow.Get(); }

 private:
  ~CLeafwardenOb() override;

  void CreateWindowManager();
  void ShowSplashText(const std::string& text);
  void UpdateCatalog();
  void CreateBrowser();
  void CreateTabs(QWidget* viewWindow);
  void CreateNavigator();
  void ReleaseNavigator();
  void ShutDownAll();
  void ApplyTabChrome(int index);
  void SelectContentTab(int index);
  void UpdateOnlineStatus();
  void UpdatePageButtons();
  void ToggleSideBar(int side);
  /// Fills and shows the history list, or hides it.
  void ShowHistoryList(bool show);
  /// The history title of the current package page, or empty for another page.
  std::string BuildHistoryTitle();
  /// Adds the current package page to the history.
  void AddCurrentPageToHistory();
  HRESULT ExitRequest();
  void ExitProgram();
  void LoadNavigator();
  /// Asks for a MIDI file and opens the MIDI load page with its path.
  void LoadMidi();
  void ClearMenus();
  void OnMenuBarCommand(long id);
  /// A popup command below 0x1000: a skin (0x500 + its number) is switched to.
  void OnMenuCommand(long id);
  /// The skins submenu of a "[Skins]" entry, appended to `popup` under `text`.
  void AppendSkinsMenu(HMENU popup, const std::string& text);
  com::ComPtr<IHostCommands> HostCommands() const;
  /// The main frame's part `I` (menu bar, side bars, status bar), or null.
  template <class I>
  com::ComPtr<I> FramePart() const {
    com::ComPtr<I> part;
    if (m_mainWindow) m_mainWindow->QueryInterface(I::kIid, part.PutVoid());
    return part;
  }

  LeafwardenServices m_services;
  std::unique_ptr<QTimer> m_onlineTimer;
  std::unique_ptr<TabManager> m_tabManager;
  com::ComPtr<IPathwarden> m_navigationManager;
  com::ComPtr<IPaneward2> m_windowManager;
  com::ComPtr<IWMWindow> m_mainWindow;
  com::ComPtr<IUnknown> m_pluginManager;
  com::ComPtr<IPathpane> m_navigatorObject;
  com::ComPtr<IWMWindow> m_navigatorWindow;
  com::ComPtr<IUnknown> m_navigatorControl;
  com::ComPtr<IWMDropDownMenu> m_historyList;
  CUrlHistory m_urlHistory;
  bool m_historyNavigation = false;  ///< the page being loaded was picked from the history
  CUIScript m_menuScript;
  DWORD m_navigationCookie = 0;
  DWORD m_pluginManagerCookie = 0;
  std::vector<HMENU> m_menuPopups;
  std::vector<SkinRecord> m_skinList;
  long m_lastMenuBarCommand = 0;
  bool m_wasOnline = false;
  bool m_exitGranted = false;  ///< a close request is being handled or was granted
  bool m_loggedOn = false;
  std::string m_userName;
};

} // namespace pages
