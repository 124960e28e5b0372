// The manager's side of the catalogue update: background jobs left from the last run, the
// server configuration, the list-only update at start-up with the style sheets, the answers to
// the update's reports, and the stop at shut-down.
#include "content/pages/CLeafwardenOb.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/navigation/BstrText.h"
#include "content/pages/download/CatalogUpdateStatus.h"
#include "content/pages/update/CInitialCatalogUpdate.h"
#include "content/pages/update/CatalogUpdatedStamp.h"
#include "content/web/WebClient.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <ctime>

namespace pages {

namespace {

using navigation::OwnedBstr;

} // namespace

long CLeafwardenOb::OnCatalogUpdateResponse(long code, long) {
  switch (code) {
    case kCatalogUpdateBegun:
      // Navigation requests wait while a full update changes the catalogue.
      if (m_navigationManager) m_navigationManager->SetViewState(0);
      break;
    case kCatalogUpdateSucceeded:
      if (m_navigationManager) m_navigationManager->SetViewState(1);
      break;
    case kCatalogUpdateComplete:
      StampCatalogUpdated(std::time(nullptr));
      break;
    case kCatalogUpdateListStopped:
      m_catalogListAborted = true;
      break;
    default:
      break;
  }
  return 1;
}

void CLeafwardenOb::PrepareCatalogUpdate() {
  if (!m_downloadManager) return;
  // Background jobs that finished since the last run are processed once the catalogue has
  // been updated at least once.
  if (!settings::ReadSettingText(L"Installation", L"CatalogUpdated", "").empty()) {
    if (m_navigationManager) m_navigationManager->SetViewState(0);
    m_downloadManager->ProcessCompletedAsyncJob(GUID_NULL, nullptr);
    if (m_navigationManager) m_navigationManager->SetViewState(1);
  }
  if (!web::IsInternetOnline()) return;
  OwnedBstr configurationTime;
  OwnedBstr catalogueDate;
  if (m_navigationManager) m_navigationManager->GetServerConfigurationStamps(configurationTime.Out(), catalogueDate.Out());
  m_catalogUpdate = com::MakeObject<CInitialCatalogUpdate>(this, m_downloadManager.Get());
  m_catalogUpdate->SetTimestamps(com::FromUtf8(configurationTime.Text()), com::FromUtf8(catalogueDate.Text()));
  m_catalogUpdate->DownloadServerConfig();
}

void CLeafwardenOb::UpdateCatalog() {
  com::ComPtr<ICrateshelfAccess> library;
  if (FAILED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL)) || !library) return;
  // The library's index passes report to the catalogue update's status line.
  VARIANT reporter{};
  reporter.vt = VT_BYREF;
  reporter.byref = static_cast<CStatusReporter*>(&CatalogStatusReporter());
  library->AssignStatusReporter(reporter);
  if (!m_downloadManager || !web::IsInternetOnline()) {
    // Without an update the catalogue merge is over at once.
    library->NotifyCatalogMergeBegin();
    library->NotifyCatalogMergeEnd();
    return;
  }
  if (!m_catalogUpdate) m_catalogUpdate = com::MakeObject<CInitialCatalogUpdate>(this, m_downloadManager.Get());
  m_catalogUpdate->SetListOnly();
  m_catalogUpdate->Start();
  OwnedBstr xsltTime;
  OwnedBstr cssTime;
  if (m_navigationManager) m_navigationManager->GetStyleSheetTimes(xsltTime.Out(), cssTime.Out());
  GUID jobId{};
  m_downloadManager->DownloadStyleSheets(xsltTime.Get(), cssTime.Get(), NERB_DOWNLOAD_MODE_ASYNC, nullptr, &jobId);
}

void CLeafwardenOb::StopCatalogUpdate() {
  if (!m_catalogUpdate) return;
  m_catalogUpdate->Stop();
  // The worker's calls on this thread are served while it ends.
  m_catalogUpdate->WaitForWorker();
  m_catalogUpdate = nullptr;
}

CInitialCatalogUpdate* CLeafwardenOb::CatalogUpdate() const { return m_catalogUpdate.Get(); }

} // namespace pages
