// The manager's downloads: one package ("title") with the download dialog, the named download
// actions of pages, the question to connect first, and the download manager with its data
// sink, created at start-up and let go at shut-down.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/pages/TextCompare.h"
#include "content/pages/WindowWidgets.h"
#include "content/pages/download/CDownloadDialog.h"
#include "content/pages/download/CatalogUpdateStatus.h"
#include "content/pages/download/DownloadFolder.h"
#include "content/pages/download/PackageCode.h"
#include "content/web/WebClient.h"
#include "platform/com/ComRuntime.h"
#include "shared/files/FilePaths.h"
#include "shared/settings/Settings.h"

#include <optional>
#include <utility>

namespace pages {

namespace {

using navigation::OwnedBstr;

constexpr char kConnectPrompt[] =
    "In order to download titles you need to connect to the Tunelark server.\nWould you like to connect now?";
constexpr char kConnectionLost[] = "Reason: Connection lost.";
constexpr char kDownloadFailed[] = "Download Failed";
constexpr char kConnectionRequest[] = "Connection Request";
constexpr char kConnectFailed[] = "Attempt to connect to the Internet failed";

/// Runs the request the download action `name` names on `dialog`; S_OK for a name that
/// names none.
HRESULT RunActionRequest(CDownloadDialog& dialog, const std::string& name, IPathwarden* navigation) {
  constexpr int kPurchasedList = 6;
  constexpr int kCatalogUpdateList = 4;
  if (EqualsIgnoringCase(name, "doDownloadPurchasedCMLEntries") || EqualsIgnoringCase(name, "doDownloadPackageList"))
    return dialog.DoDownload(kPurchasedList, {}, {});
  // An empty last timestamp asks for every update; the update processing picks the new ones.
  if (EqualsIgnoringCase(name, "doUpdateCatalog")) return dialog.DoDownload(kCatalogUpdateList, {}, {});
  if (EqualsIgnoringCase(name, "resetPurchasedState") && navigation) {
    navigation->DeletePackageConfigurations();
    return dialog.DoDownloadList(com::ComPtr<IPathwarden>(navigation));
  }
  return S_OK;
}

} // namespace

void CLeafwardenOb::CreateDownloadManager() {
  if (FAILED(com::CreateInstance(kClsidDownloadMgr, m_downloadManager, CLSCTX_ALL))) m_downloadManager = nullptr;
  if (!m_downloadManager) return;
  m_downloadData = com::MakeObject<LeafwardenDownloadData>(*this);
  m_downloadManager->Initialize(static_cast<INerbDownloadData*>(m_downloadData.Get()));
  if (m_navigationManager) m_navigationManager->SetDownloadManager(m_downloadManager.Get());
}

void CLeafwardenOb::ReleaseDownloadManager() {
  if (m_downloadManager) m_downloadManager->Uninitialize();
  if (m_downloadData) m_downloadData->Detach();
  m_downloadData = nullptr;
  m_downloadManager = nullptr;
}

std::string CLeafwardenOb::GetCatalogUpdateStatusText() const {
  return CatalogUpdateStatusText(CatalogStatusReporter(), &LocalizeText);
}

void CLeafwardenOb::ShowMessage(const std::string& text, const std::string& caption) {
  ShowMessage(MainFrameWidget(m_mainWindow.Get()), text, caption);
}

void CLeafwardenOb::ShowMessage(QWidget* owner, const std::string& text, const std::string& caption) {
  if (m_services.showMessage) m_services.showMessage(owner, text, caption);
}

bool CLeafwardenOb::EnsureOnline(const std::string& prompt) {
  if (web::IsInternetOnline()) return true;
  QWidget* owner = MainFrameWidget(m_mainWindow.Get());
  if (!owner || !m_services.askYesNo ||
      !m_services.askYesNo(owner, LocalizeText(prompt), LocalizeText(kConnectionRequest)))
    return false;
  // The system keeps the connection up by itself: asking again is the attempt to connect.
  if (web::IsInternetOnline()) return true;
  ShowMessage(LocalizeText(kConnectFailed), LocalizeText(kConnectionRequest));
  return false;
}

void CLeafwardenOb::SetCustomerLogonState(bool loggedOn, const std::optional<std::string>& name) {
  if (loggedOn == m_loggedOn) return;
  m_loggedOn = loggedOn;
  if (name) m_userName = *name;
  UpdateOnlineStatus();
}

void CLeafwardenOb::DownloadTitle(const std::string& package) { DownloadTitleNamed(package, std::nullopt); }

void CLeafwardenOb::DownloadTitleNamed(const std::string& package, const std::optional<std::string>& pageTitle) {
  // The code names the package's file: one that could leave the download folder is refused.
  const std::optional<std::string> file = files::NamedFilePath(PackageDownloadFolder(), package, ".dpk");
  if (!m_mainWindow || !IsPackageCode(package) || !file || !EnsureOnline(kConnectPrompt)) return;
  std::string title;
  if (OwnedBstr known; m_navigationManager &&
                       SUCCEEDED(m_navigationManager->GetPackageTitleFromCode(OwnedBstr(package).Get(), known.Out())))
    title = known.Text();
  if (pageTitle) title = *pageTitle;
  // The library page does not reload for each change the download brings, only once after it.
  const bool libraryTab = m_tabManager && m_tabManager->HasTab(kLibraryTab);
  if (libraryTab) m_tabManager->SetLiveRefresh(kLibraryTab, false);
  RunDownloadDialog([&](CDownloadDialog& dialog) {
    constexpr int kPackage = 2;
    dialog.SetTitle(title);
    return dialog.DoDownload(kPackage, package, *file);
  }, {});
  if (libraryTab && m_tabManager) m_tabManager->SetLiveRefresh(kLibraryTab, true);
}

void CLeafwardenOb::RunDownloadAction(const std::string& action) {
  if (m_downloadBusy) return;
  m_downloadBusy = true;
  RunDownloadDialog([&](CDownloadDialog& dialog) { return RunActionRequest(dialog, action, m_navigationManager.Get()); },
                    action);
  m_downloadBusy = false;
}

void CLeafwardenOb::RunDownloadDialog(const std::function<HRESULT(CDownloadDialog&)>& request,
                                      const std::string& retryAction) {
  CDownloadDialog dialog(m_downloadManager, MainFrameWidget(m_mainWindow.Get()));
  // A package download can start from a page that loads during another download: the outer
  // dialog is the active one again once the inner one is over.
  CDownloadDialog* const outer = std::exchange(m_downloadDialog, &dialog);
  if (m_navigationManager) m_navigationManager->SetViewState(0);
  if (FAILED(request(dialog))) {
    std::string message = LocalizeText(dialog.ErrorText());
    if (!web::IsInternetOnline()) {
      message += LocalizeText(kConnectionLost);
      // The tab views run the action again once the computer is on line.
      if (!retryAction.empty())
        settings::WriteSetting(L"Installation", L"OnUserConnectProc", com::FromUtf8(retryAction).c_str());
    }
    ShowMessage(message, LocalizeText(kDownloadFailed));
  }
  m_downloadDialog = outer;
  if (m_navigationManager) m_navigationManager->SetViewState(1);
}

} // namespace pages
