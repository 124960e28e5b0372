#pragma once
// The document and page manager: created by its host, it creates the window manager with the
// hidden main frame, then on StartUp the navigation manager, the HTML view with the four
// content tabs, the menus from the menu file and the navigator pane, and shows the main frame.
// It is the window manager's event sink and the navigation manager's, runs the program
// actions that menus and pages name, and hands the host's commands on. [UI thread]

#include "content/pages/ComponentInterfaces.h"
// (first: it settles which HWND is which)
#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/pages/CUIScript.h"
#include "content/pages/ControlContainer.h"
#include "content/pages/HostInterfaces.h"
#include "content/pages/ILeafwarden.h"
#include "content/pages/LeafwardenServices.h"
#include "content/pages/PagePluginInterfaces.h"
#include "content/pages/PageRequests.h"
#include "content/pages/TabHost.h"
#include "content/pages/UrlHistory.h"
#include "content/pages/download/LeafwardenDownloadData.h"
#include "content/pages/update/CInitialCatalogUpdate.h"
#include "content/pages/ProgramActions.h"
#include "content/pages/SkinList.h"
#include "controls/host/PageControlInterfaces.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"

#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pages {

/// A quick-help entry of the help menu: the component's class text (braced, empty for the
/// navigator), the title shown and the help file.
struct QuickHelpEntry {
  std::string clsid;
  std::string title;
  std::string helpFile;
};

class CLeafwardenOb final
    : public com::ComObject<com::ConnectionPointContainerImpl, ILeafwarden, IWMEventSink, IPathwardenEventSink,
                            IPluginManagerEventSink, IPMLInfo, IPagePluginList>,
      public TabHost,
      public DownloadSideState,
      public ICatalogUpdateResponse {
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

  // ---- IPMLInfo ---------------------------------------------------------------------------
  HRESULT GetPageInfo(GUID component, PageInfoList** block) override;
  HRESULT GetInfoString(PageInfoList* block, BSTR* text) override;
  HRESULT FreePageInfo(PageInfoList* block) override;

  // ---- IPagePluginList ---------------------------------------------------------------------
  HRESULT CreateIterator(CPagePluginIterator** iterator) override;
  HRESULT DestroyIterator(CPagePluginIterator** iterator) override;
  HRESULT GetCurrent(CPagePluginIterator** iterator, IUnknown** first, IUnknown** second,
                     ParameterCursor** secondCursor, ParameterCursor** firstCursor) override;
  HRESULT MoveNext(CPagePluginIterator** iterator) override;
  HRESULT IsDone(CPagePluginIterator** iterator) override;
  HRESULT IsCursorDone(CPagePluginIterator** iterator, ParameterCursor* cursor) override;
  HRESULT FindSecondName(CPagePluginIterator** iterator, LPCOLESTR name, BSTR* value) override;
  HRESULT FindFirstName(CPagePluginIterator** iterator, LPCOLESTR name, BSTR* value) override;
  HRESULT GetEntryStrings(CPagePluginIterator** iterator, ParameterCursor** cursor, BSTR* name, BSTR* value) override;
  HRESULT NextEntry(CPagePluginIterator** iterator, ParameterCursor** cursor) override;

  // ---- TabHost -----------------------------------------------------------------------------
  bool IsPermittedUrl(const std::string& url) override;
  void NavigateViaLoadingPage(const std::string& url) override;
  /// 1 back, 2 forward, 3 stop, 4 refresh, 5 home, 6 next page, 7 previous page (commands of
  /// the navigation manager), 8 shows or hides the URL history list.
  void OnPlayerPageEvent(int code) override;
  std::string ModuleFolder() const override { return m_services.moduleFolder; }
  void ShowTabStatus(int lockState, int progress, int progressMax) override;
  void HideHistoryList() override { ShowHistoryList(false); }
  void DownloadTitle(const std::string& package) override;
  std::string GetServerURL(const std::string& name) const override;
  void RunDownloadAction(const std::string& action) override;
  HRESULT RegisterPagePlugin(IUnknown* control, bool remove, const std::string& name,
                             const std::string& classId) override;
  /// Acts on the page's META requests, then completes finished background downloads once the
  /// catalogue has been updated.
  void OnPageDocumentComplete(const std::string& pageRequests) override;
  /// How far the catalogue update has come, for the library page; empty when none runs.
  std::string GetCatalogUpdateStatusText() const override;
  void ShowMessage(QWidget* owner, const std::string& text, const std::string& caption) override;

  // ---- DownloadSideState -------------------------------------------------------------------
  IPathwarden* NavigationManager() const override { return m_navigationManager.Get(); }
  INerbDownloadMgr* DownloadManager() const override { return m_downloadManager.Get(); }
  CDownloadDialog* ActiveDownloadDialog() const override { return m_downloadDialog; }
  bool IsCatalogUpdateStopped() const override { return m_catalogUpdateStopped; }

  /// Downloads package `package` with the download dialog, which shows `pageTitle` when
  /// given, else the catalogue's title; a code that is no package code is refused.
  void DownloadTitleNamed(const std::string& package, const std::optional<std::string>& pageTitle);
  /// The customer's log-on state that a page of the web shop reported; a log-off keeps the name.
  void SetCustomerLogonState(bool loggedOn, const std::optional<std::string>& name);
  bool IsCustomerLoggedOn() const { return m_loggedOn; }

  /// Installs the package files of `pathList` (paths joined by "||"), or those the user
  /// chooses when it is empty; before start-up the request is kept for start-up.
  void InstallPackages(const std::string& pathList);
  /// Copies each file into the package folder when `copy` and installs it; the number
  /// installed, 0 when nothing could start, 1 while another installation runs (the files
  /// are then installed once it has ended).
  int InstallPackageFiles(const std::vector<std::string>& files, bool copy);
  /// Once per newer program version: installs every package of the package list again whose
  /// file is there and valid; true when one was.
  bool RefreshLocalPackageConfigurations();
  /// Lets the package library index everything again, on this thread.
  void RunFullLibraryPass();

  // ---- the background catalogue update (DownloadSideState, ICatalogUpdateResponse) ---------
  bool IsCatalogListAborted() const override { return m_catalogListAborted; }
  CInitialCatalogUpdate* CatalogUpdate() const override;
  /// 0 and 1 hold navigation back and let it go again, 3 records the completed update, 4
  /// ends the processing of the update list; always 1.
  long OnCatalogUpdateResponse(long code, long value) override;

  /// Removes the current page's package once the user has agreed.
  void UninstallCurrentPackage();
  /// Installs a package configuration file the user chooses for the current page's package.
  void UpdateCurrentPackageConfiguration();
  /// The name of the customer last logged on; empty before the first log-on.
  const std::string& CustomerName() const { return m_userName; }

  /// Saves the state of the content side (the page shown, the navigator's and the main
  /// frame's placement, the host's state, the tabs) as the compound file `path`, or as one the
  /// user chooses when no path is given. `kind` (1) goes to the host. The file is replaced only
  /// once the whole file is written; a failure is shown as "Could not write file.".
  void SaveFile(int kind, const std::optional<std::string>& path);
  /// Opens the saved file `path`, or one the user chooses: restores the tabs, shows the saved
  /// page and, once that page has loaded, the main frame's placement and the host's state.
  /// Before start-up the request is kept and start-up loads it.
  void LoadSavedFile(int kind, const std::optional<std::string>& path);
  /// Applies the main frame's record and the host's state of the opened saved file, then
  /// loads the force-docked page plug-ins that are not open.
  void ApplySavedLayout();

  /// Sends page event `code` to every connected IPagePluginListEventSink; E_FAIL when one of
  /// them answered other than S_OK.
  HRESULT FirePagePluginListEvent(int code);
  /// Rebuilds the tool components from the catalogue.
  void RefreshToolComponents();
  /// Rebuilds the tools menu's items with their check marks, and the checks of the side bars
  /// and of the entries that load page plug-ins.
  void RefreshToolsMenu();
  /// The button bar's buttons show whether their page plug-ins are loaded.
  void UpdateButtonStates();
  /// Whether the button of menu-file entry `entry` shows as pressed: one of its page plug-ins
  /// is loaded, or is no tool and so stays loaded.
  bool IsButtonPressed(const UIScriptEntry& entry) const;
  /// The tool components, in catalogue order.
  const std::vector<ComponentRecord>& ToolComponents() const { return m_toolComponents; }
  const std::vector<QuickHelpEntry>& QuickHelpList() const { return m_quickHelpList; }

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
  /// The download manager, initialised with the manager's data sink.
  void CreateDownloadManager();
  void ReleaseDownloadManager();
  /// The GUID of the current page's package; none off a package page.
  std::optional<std::string> CurrentPackageGuid() const;
  /// Runs the install request that came before start-up.
  void RunPendingInstall();
  /// True when a connection is up, after asking the user to connect with `prompt` if needed.
  bool EnsureOnline(const std::string& prompt);
  /// Runs `request` on a new download dialog with the view not ready meanwhile; a failure is
  /// shown with the dialog's lines, and when off line `retryAction` is kept to run again.
  void RunDownloadDialog(const std::function<HRESULT(CDownloadDialog&)>& request, const std::string& retryAction);
  /// An OK message box over the main frame.
  void ShowMessage(const std::string& text, const std::string& caption);
  void ShowSplashText(const std::string& text);
  /// The saved file's "Leafwarden" stream: the page address and the window entries.
  void WriteManagerStream(IStorage* storage);
  /// The saved file's "ZolmMain" storage, written by the host.
  void WriteHostStorage(IStorage* storage, int kind);
  /// Drops the state of an unfinished load of a saved file.
  void DropSavedFileLoad();
  void UpdateCatalog();
  void CreateBrowser();
  void CreateTabs(QWidget* viewWindow);
  void CreateNavigator();
  void ReleaseNavigator();
  void ShutDownAll();
  /// Processes the background jobs finished since the last run and, when on line, fetches the
  /// server configuration through a new catalogue update.
  void PrepareCatalogUpdate();
  /// Stops the catalogue update, waits for its worker and lets it go.
  void StopCatalogUpdate();
  void ApplyTabChrome(int index);
  void SelectContentTab(int index);
  void UpdateOnlineStatus();
  void UpdatePageButtons();
  /// The work of a completed navigation: the page scan, the page events, the buttons.
  void OnNavigationComplete();
  /// Places the purchase prompt of the player's page and shows or hides its package panel,
  /// once the current event is over (the page's answers are awaited in event loops).
  void TogglePackagePanelLater();
  /// The same at once; not from inside another wait for a page's script.
  void TogglePackagePanel();
  /// Acts on the META elements of the player's page that ask for an action or a download.
  void ScanPage();
  /// Keeps the controls of the page's document `document` that print (none without a list).
  void CollectPrintingControls(IUnknown* document);
  /// Runs one META request of a page: an action, a package download (asking first when the
  /// installed copy is up to date) or the customer's log-on state.
  void RunPageRequest(const PageRequest& request);
  /// Adds the current package (code 5) or its print rights (code 6) to the library's cart.
  void RunCartCommand(int code);
  /// The lock indicator: through the tabs (the player tab's state) or on the status bar.
  void SetLockState(bool secure, bool throughTabs);
  void UpdateProgress(long progress, long progressMax);
  void OpenForceDockedComponents();
  /// The force-docked page plug-ins of the component list that are usable.
  std::vector<ComponentRecord> ForceDockedComponents() const;
  /// Whether the record's component is usable: installed in process and configured.
  bool IsComponentUsable(const CLSID& clsid, const std::string& guidText) const;
  void RefreshQuickHelpList();
  bool IsSideBarOpen(int side) const;
  bool IsComponentOpen(const CLSID& clsid) const;
  /// Loads the page plug-in of record `position` of `records` through the host.
  void LoadPagePlugin(const std::vector<ComponentRecord>& records, std::size_t position);
  /// The quick-help submenu of a "[QuickHelp]" entry, appended to `popup` under `text`.
  void AppendQuickHelpMenu(HMENU popup, const std::string& text);
  void OpenQuickHelp(std::size_t index);
  /// Hands `url` to the system's browser when it is a web page or below the local help page.
  void OpenInSystemBrowser(const std::string& url);
  /// The file address of the local help page.
  std::string LocalHelpBaseURL() const;
  void OnPrint();
  /// Asks each printing control of the player's page to print, in page order; the first that
  /// fails to answer ends the round.
  void PrintThroughPageControls();
  void PrintPreview();
  void PrintSetup();
  void ShowAbout();
  void OpenHelp();
  void OpenNavigatorHelp();
  void OpenBrowserHelp();
  /// The help server's address while the program is online and one is set; empty otherwise.
  std::string OnlineHelpURL() const;
  /// The help page the quick-help topics are appended to: the help server's, or without one the
  /// local help page (empty without a main window).
  std::string GetHelpBaseURL() const;
  /// Opens the help page of help file `helpFile` from the help folder.
  void OpenHelpFile(const std::string& helpFile);
  /// Starts the problem report (the reporting program comes with the error reporter).
  void ReportProblem();
  void ToggleSideBar(int side);
  /// Fills and shows the history list, or hides it.
  void ShowHistoryList(bool show);
  /// The history's drop-down list, which the window manager makes on its first use (when
  /// `create`, once); null when there is none.
  IWMDropDownMenu* HistoryList(bool create);
  /// The package library's record of the current package, with the library and the GUID;
  /// no package off a package page or without the library.
  struct LibraryPackage {
    std::string guid;
    com::ComPtr<ICrateshelfAccess> library;
    com::ComPtr<ILibraryPackage> package;
  };
  LibraryPackage CurrentLibraryPackage() const;
  /// Tells the package library that the current package was used.
  void NotePackagePlayed();
  /// The history title of the current package page, or empty for another page.
  std::string BuildHistoryTitle();
  /// Adds the current package page to the history.
  void AddCurrentPageToHistory();
  HRESULT ExitRequest();
  void ExitProgram();
  void LoadNavigator();
  /// Asks for a MIDI file and opens the MIDI load page with its path; without a load page
  /// the host opens the file as it opens one of its command line.
  void LoadMidi();
  void ClearMenus();
  void OnMenuBarCommand(long id);
  /// A popup command below 0x1000: a skin (0x500 + its number) is switched to.
  void OnMenuCommand(long id);
  /// The skins submenu of a "[Skins]" entry, appended to `popup` under `text`.
  void AppendSkinsMenu(HMENU popup, const std::string& text);
  com::ComPtr<IHostCommands> HostCommands() const;
  /// The host's interface `I`, or null.
  template <class I>
  com::ComPtr<I> HostPart() const {
    com::ComPtr<I> part;
    if (m_pluginManager) m_pluginManager->QueryInterface(I::kIid, part.PutVoid());
    return part;
  }
  /// The main frame's part `I` (menu bar, side bars, status bar), or null.
  template <class I>
  com::ComPtr<I> FramePart() const {
    com::ComPtr<I> part;
    if (m_mainWindow) m_mainWindow->QueryInterface(I::kIid, part.PutVoid());
    return part;
  }

  /// Runs `call` once the current event is over, holding this object for the call's length; a
  /// call still waiting when this object goes is dropped with it and holds nothing meanwhile.
  template <class Call>
  void RunLater(Call call) {
    QTimer::singleShot(0, m_deferredCalls.get(), [this, call = std::move(call)] {
      const com::ComPtr<CLeafwardenOb> self(this);
      call();
    });
  }

  LeafwardenServices m_services;
  std::unique_ptr<QObject> m_deferredCalls = std::make_unique<QObject>();  ///< context of `RunLater`'s calls
  std::unique_ptr<QTimer> m_onlineTimer;
  std::unique_ptr<TabManager> m_tabManager;
  com::ComPtr<IPathwarden> m_navigationManager;
  com::ComPtr<INerbDownloadMgr> m_downloadManager;
  com::ComPtr<LeafwardenDownloadData> m_downloadData;
  /// The background catalogue update (list-only at start-up), or null.
  com::ComPtr<CInitialCatalogUpdate> m_catalogUpdate;
  /// Set when the update was stopped while its list was fetched: the list is processed no further.
  std::atomic<bool> m_catalogListAborted{false};
  CDownloadDialog* m_downloadDialog = nullptr;  ///< the dialog of the running download
  bool m_downloadBusy = false;                  ///< a download action runs
  int m_installsRunning = 0;                    ///< InstallPackageFiles calls running
  struct QueuedInstall {
    std::vector<std::string> files;
    bool copy = true;
  };
  /// Install requests that came while an installation ran, oldest first.
  std::vector<QueuedInstall> m_queuedInstalls;
  /// Set by an install request: catalogue updates are ignored from then on.
  std::atomic<bool> m_catalogUpdateStopped{false};
  std::optional<std::string> m_pendingInstall;  ///< an install request that came before start-up
  /// A saved file opened before start-up.
  struct PendingOpen {
    std::optional<std::string> path;
    int kind = 1;
  };
  std::optional<PendingOpen> m_pendingOpen;
  bool m_savedFileLoading = false;  ///< from the start of a load until its layout is applied
  com::ComPtr<IStorage> m_savedFile;  ///< the opened saved file, until its layout is applied
  bool m_savedLayoutPending = false;  ///< the layout waits for the saved page to load
  std::string m_savedPageUrl;         ///< the saved page being waited for
  com::ComPtr<IPaneward2> m_windowManager;
  com::ComPtr<IWMWindow> m_mainWindow;
  com::ComPtr<IUnknown> m_pluginManager;
  com::ComPtr<IPathpane> m_navigatorObject;
  com::ComPtr<IWMWindow> m_navigatorWindow;
  std::unique_ptr<ControlContainer> m_navigatorContainer;
  com::ComPtr<IWMDropDownMenu> m_historyList;
  bool m_historyListTried = false;
  CUrlHistory m_urlHistory;
  bool m_historyNavigation = false;  ///< the page being loaded was picked from the history
  CUIScript m_menuScript;
  DWORD m_navigationCookie = 0;
  DWORD m_pluginManagerCookie = 0;
  std::vector<HMENU> m_menuPopups;
  std::vector<SkinRecord> m_skinList;
  std::vector<ComponentRecord> m_toolComponents;
  std::vector<ComponentRecord> m_pageComponents;  ///< what IPagePluginList::CreateIterator walks
  std::vector<com::ComPtr<IPageControlPrint>> m_pageControls;  ///< the player page's printing controls
  std::vector<QuickHelpEntry> m_quickHelpList;
  com::ConnectionPoint<IPagePluginListEventSink> m_pagePluginEvents{*this};
  long m_lastMenuBarCommand = 0;
  bool m_wasOnline = false;
  bool m_exitGranted = false;  ///< a close request is being handled or was granted
  bool m_loggedOn = false;
  std::string m_userName;
};

} // namespace pages
