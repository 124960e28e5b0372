#pragma once
// The navigation manager's COM object: it owns the package bookkeeping readers, the layout
// parser, the catalogue model, the dispatcher and the navigation events, and drives the HTML
// view (an interface here) for its hosts through IPathwarden; hosts listen through its
// connection point for IPathwardenEventSink. [UI thread]

#include "content/download/NerbDownload.h"
#include "content/library/CListreaderProxy.h"
#include "content/pathwarden/BrowserView.h"
#include "content/navigation/CNavTreeSource.h"
#include "content/pathwarden/CNavigationDispatcher.h"
#include "content/navigation/CPackageAccess.h"
#include "content/navigation/CPackageCatalogModel.h"
#include "content/navigation/CPackageLayoutParser.h"
#include "content/pathwarden/IPathwarden.h"
#include "content/pathwarden/IPathwardenInstaller.h"
#include "content/pathwarden/IPathwardenTree.h"
#include "content/pathwarden/NavigationEvents.h"
#include "content/pathwarden/SchemeRegistration.h"
#include "content/pathwarden/ViewNavigation.h"
#include "content/pathwarden/print/PagePrinter.h"
#include "content/pathwarden/templates/PlaceholderHandlerList.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

struct ICrateshelfAccess;

namespace pathwarden {

/// Creates the view inside `parent` for `callback`; writes its window to *window. Null when
/// the view cannot be made.
using ViewFactory = std::function<BrowserView*(HWND parent, CBrowserViewCallback& callback, HWND* window)>;

/// What the object is built from; the defaults are the system's own components.
struct PathwardenServices {
  /// The package bookkeeping readers (default: over the registered catalogue store).
  std::unique_ptr<navigation::CPackageAccess> access;
  /// The catalogue store of the catalogue model (default: the registered one).
  com::ComPtr<IListreader> catalog;
  /// The package store (default: "security.SecurityOb"; null when it cannot be made).
  com::ComPtr<IPackageStore> store;
  /// A new package library instance; null when it cannot be made.
  std::function<com::ComPtr<ICrateshelfAccess>()> newLibrary;
  /// The view maker; none: CreateView makes no view.
  ViewFactory createView;
  /// Registers the content schemes at every CreateView, unregisters them at DestroyView;
  /// none: nothing is registered.
  std::unique_ptr<SchemeRegistration> schemes;
  /// Asks the user (OK and Cancel) to insert the medium of a missing package folder; true for
  /// OK. None: the user is not asked and the folder counts as missing.
  std::function<bool(const std::string& text, const std::string& caption)> askForMedia;
  /// Opens web and help links outside the program; none: they are not opened.
  ShellOpener* shell = nullptr;
  /// The folder of the help pages.
  std::string moduleFolder;
  /// Makes the page printer over the object's bookkeeping access; none: nothing is printed.
  std::function<std::unique_ptr<PagePrinter>(navigation::CPackageAccess& access)> makePrinter;
  /// Runs a task on the object's own (user-interface) thread, later; none: events that the
  /// page data's worker raises are fired on that worker. [any thread]
  std::function<void(std::function<void()>)> postToOwnerThread;

  /// The system's components, as the registered class creates them.
  static PathwardenServices System();
};

class CPathwardenOb final : public com::ComObject<com::ConnectionPointContainerImpl, IPathwarden,
                                                  IPathwardenTree, IPathwardenInstaller, INerbDownloadData,
                                                  IPathwardenUrlPolicy>,
                            public CBrowserViewCallback,
                            private DispatchHost,
                            private ShellOpener {
 public:
  CPathwardenOb();
  explicit CPathwardenOb(PathwardenServices services);

  // ---- IPathwarden --------------------------------------------------------------------------
  HRESULT Navigate(BSTR url) override;
  HRESULT GetLocationURL(BSTR* url) override;
  HRESULT GetCurrentPackageGUID(BSTR* guid) override;
  HRESULT IsCurrentPackagePD(BOOL* isPD) override;
  HRESULT GetCurrentPackageID(BSTR* packageID) override;
  /// The view's IHtmlDocument; S_FALSE without a view, E_FAIL while it shows no page.
  HRESULT GetHtmlDocument(IUnknown** document) override;
  HRESULT CreateView(HWND parent, HWND* viewWindow) override;
  HRESULT DestroyView() override;
  HRESULT GetCommandState(int* flags) override;
  HRESULT ExecCommand(int command, BSTR argument) override;
  HRESULT GetDurireBaseURL(BSTR* url) override;
  HRESULT GetCustomerGUID(BSTR* guid) override;
  HRESULT GetComponentList(schema::IXmlNode** list) override;
  HRESULT GetComponentConfiguration(BSTR componentGUID, schema::IXmlNode** configuration) override;
  /// Prints the page shown; S_FALSE without a view. Printing results other than S_OK and
  /// S_FALSE are reported with "Printing failed. " (E_FAIL without a printer).
  HRESULT PrintPage() override;
  /// Print preview is not offered: reports "Printing failed. ", E_FAIL.
  HRESULT PrintPreviewPage() override;
  /// E_FAIL without a current package (nothing shown), else the package is printed.
  HRESULT PrintPackage(IUnknown* unused) override;
  /// E_FAIL without a current package (nothing shown), else the printer setup.
  HRESULT PrintSetup() override;
  HRESULT GetBusy(BOOL* busy) override;
  HRESULT GetInstalledPackageAt(int index, BSTR* packageCode, BOOL* purchased) override;
  HRESULT GetServerConfigurationStamps(BSTR* modificationTime, BSTR* catalogueUpdateDate) override;
  HRESULT GetStyleSheetTimes(BSTR* xslTime, BSTR* cssTime) override;
  HRESULT DeletePackageConfigurations() override;
  HRESULT SetViewState(int state) override;
  HRESULT RequestDownload(BSTR packageGUID) override;
  HRESULT SetDownloadManager(IUnknown* manager) override;
  HRESULT GetPackageTitleFromCode(BSTR packageCode, BSTR* title) override;
  /// Asks for the medium while the package's installed folder is missing (until the user
  /// cancels); the result of looking the folder up, S_OK also after a cancel.
  HRESULT EnsurePackageMedia(BSTR packageGUID) override;
  HRESULT IsPackageUpdateNeeded(BSTR packageID, BSTR modificationTime, BOOL* needed) override;
  HRESULT FireEvent(int code) override;
  HRESULT GetNextPageURL(BSTR url, BSTR* next) override;

  // ---- IPathwardenTree, IPathwardenUrlPolicy -------------------------------------------------
  HRESULT GetRootNode(int kind, INavTreeNode** root) override;
  HRESULT GetChildNode(BSTR packageGUID, BSTR displayFormat, int kind, INavTreeNode** node) override;
  HRESULT IsPermittedURL(BSTR url, BOOL* permitted) override;
  HRESULT Reserved(BSTR, BSTR) override { return E_NOTIMPL; }

  // ---- IPathwardenInstaller -----------------------------------------------------------------
  HRESULT InstallPackage(BSTR packageFolder) override;
  HRESULT InstallPackageConfiguration(BSTR packageGUID, IStream* configuration) override;
  HRESULT RemovePackage(BSTR packageGUID) override;
  /// S_FALSE (nothing installed) when the catalogue lists the GUID; event 1 either way.
  HRESULT InstallPackageIfValid(BSTR packageFolder, BSTR packageGUID, BOOL* ok) override;

  // ---- INerbDownloadData --------------------------------------------------------------------
  HRESULT GetServerURL(const wchar_t* serverCode, BSTR* urlTemplate) override;
  /// Installs the downloaded server configuration. S_OK.
  HRESULT ProcessServerConfig(const wchar_t* tempFile) override;
  /// Not supported: E_FAIL.
  HRESULT ProcessPurchasedPkgList(const BYTE* data, ULONG size) override;
  /// Moves the download to `packageFile` and installs it. InstallPackage's result.
  HRESULT ProcessPkg(const wchar_t* tempFile, const wchar_t* packageFile) override;
  /// Accepts a downloaded configuration; a newly purchased installed package is opened.
  HRESULT ProcessPkgConfig(const wchar_t* tempFile) override;
  /// Not supported: E_FAIL.
  HRESULT ProcessPkgCatUpdateList(const wchar_t* tempFile) override;
  /// Unpacks a zipped catalogue update (through a private temporary file) and merges it.
  HRESULT ProcessPkgCatUpdate(const BYTE* data, ULONG size) override;
  /// Replaces each received page style sheet by renaming the download over it. S_OK.
  HRESULT ProcessStyleSheets(const wchar_t* xsltTempFile, const wchar_t* cssTempFile) override;

  // ---- CBrowserViewCallback -----------------------------------------------------------------
  void OnBeforeNavigate(const std::string& url, BOOL* cancel, bool fromStartPage) override;
  void OnNavigateComplete(const std::string& url) override;
  void OnProgressChange(LONG progress, LONG progressMax) override;
  void OnTogglePackageDetails() override;
  /// The view's secure-lock state; events 3 and 4 on a change.
  void SetSecureState(int state) override { m_events.SetSecureState(state); }

  /// The download manager set by the host (null: none).
  INerbDownloadMgr* DownloadManager() const { return m_downloadManager.Get(); }

 protected:
  /// Disconnects a view left to it, deletes the catalogue model's pending files and ends the
  /// package library of the process.
  ~CPathwardenOb() override;

 private:
  // ---- DispatchHost -------------------------------------------------------------------------
  void NavigateView(const std::string& url) override;
  void ShowPageMissing() override;
  HRESULT RequestDownload(const std::string& packageGuid) override;
  ICrateshelfAccess* Library() override;
  com::ComPtr<ICrateshelfAccess> NewLibrary() override;
  // ---- ShellOpener (used when the services give none) ---------------------------------------
  void Open(const std::string&) override {}

  /// Empties the page cache, drops the held package list and fires event 1 (unless `fire` is false).
  void ContentChanged(bool fire = true);
  /// Navigates (asking the sinks) to the first page of a package, or its second for a non-book.
  void OpenPackage(const std::string& guid, bool book);

  /// Passes a printing result on; one other than S_OK and S_FALSE is first reported to the user.
  static HRESULT ReportPrintResult(HRESULT result);

  /// Fires navigation event `code` through the owner-thread poster (at once without one).
  void FireEventOnOwnerThread(int code);

  /// The package GUID of the current URL; empty when it is no package page.
  std::string CurrentPackageGuid();

  com::ConnectionPoint<IPathwardenEventSink> m_sinks{*this};
  std::unique_ptr<navigation::CPackageAccess> m_access;
  com::ComPtr<IPackageStore> m_store;
  library::CListreaderProxy m_catalogProxy;
  navigation::CPackageLayoutParser m_parser;
  navigation::CNavTreeSource m_treeSource;
  com::ComPtr<ICrateshelfAccess> m_library;
  std::function<com::ComPtr<ICrateshelfAccess>()> m_newLibrary;
  navigation::CPackageCatalogModel m_catalogModel;
  NavigationEvents m_events{m_sinks};
  ViewNavigation m_navigation;
  CNavigationDispatcher m_dispatcher;
  ViewFactory m_createView;
  std::unique_ptr<SchemeRegistration> m_schemes;
  bool m_schemesRegistered = false;
  std::function<bool(const std::string&, const std::string&)> m_askForMedia;
  com::ComPtr<INerbDownloadMgr> m_downloadManager;
  /// Cleared when destruction begins; a posted event checks it on the owner thread.
  std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
  std::function<void(std::function<void()>)> m_postToOwnerThread;
  std::unique_ptr<PagePrinter> m_printer;
  HWND m_viewWindow = nullptr;
  // Last, so the handlers (and their fetches) end before anything they use.
  PlaceholderHandlerList m_placeholders;
};

} // namespace pathwarden
