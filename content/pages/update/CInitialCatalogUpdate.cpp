/*
 * Runs the catalogue update on a worker thread that holds a reference to its object. The transfer
 * service's callbacks do no work themselves: they put events into a queue, on which the worker
 * sleeps between looks at the pending jobs. Reports and completed jobs go back through the UI call
 * queue, and the worker blocks until they have run, so the UI thread must serve that queue while
 * it waits for the worker. One stop flag, shared by all threads, ends both synchronous downloads
 * and the wait for files.
 */
#include "content/pages/update/CInitialCatalogUpdate.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/EnumGuid.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <system_error>

namespace pages {

namespace {

constexpr const wchar_t* kSection = L"Installation";
constexpr const wchar_t* kProgressValue = L"InitialCatalogUpdate";

/// 0 for a request that succeeded, 1 otherwise (also for one a stop ended).
int ZeroOnSuccess(HRESULT result) { return result == S_OK ? 0 : 1; }

// Null on failure. The full update then goes on without merge notices, while the list-only update
// gives up.
com::ComPtr<ICrateshelfAccess> CreateLibrary() {
  com::ComPtr<ICrateshelfAccess> library;
  if (FAILED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL))) return nullptr;
  return library;
}

} // namespace

CInitialCatalogUpdate::CInitialCatalogUpdate(ICatalogUpdateResponse* response, INerbDownloadMgr* downloadManager)
    : m_response(response), m_downloadManager(downloadManager) {}

CInitialCatalogUpdate::~CInitialCatalogUpdate() {
  // Destroying a std::thread that is still joinable ends the program, and a thread cannot join
  // itself; hence the two ways out below.
  if (!m_worker.joinable()) return;
  // The worker holds the object while it runs: the last reference is either its own, or one
  // let go after its body ended.
  if (m_worker.get_id() == std::this_thread::get_id()) m_worker.detach();
  else m_worker.join();
}

// The strings have no lock, so set them before the worker starts. A list-only update does not use
// them.
bool CInitialCatalogUpdate::SetTimestamps(const std::wstring& serverConfigTimestamp,
                                          const std::wstring& catalogTimestamp) {
  m_serverConfigTimestamp = serverConfigTimestamp;
  m_catalogTimestamp = catalogTimestamp;
  return true;
}

int CInitialCatalogUpdate::DownloadServerConfig() {
  if (!m_downloadManager) return 1;
  return ZeroOnSuccess(m_downloadManager->DownloadServerConfig(m_serverConfigTimestamp.c_str(), NERB_DOWNLOAD_MODE_SYNC,
                                                               this, nullptr));
}

int CInitialCatalogUpdate::DownloadUpdateList() {
  if (!m_downloadManager) return 1;
  return ZeroOnSuccess(m_downloadManager->DownloadPkgCatUpdateList(m_catalogTimestamp.c_str(),
                                                                   NERB_DOWNLOAD_MODE_SYNC, this, nullptr));
}

int CInitialCatalogUpdate::Start() {
  // A worker that has ended still counts as started until WaitForWorker has joined it.
  if (m_worker.joinable()) return 0;
  m_state = kStarting;
  m_workerEnded = false;
  m_started.Reset();
  try {
    m_worker = std::thread([self = com::ComPtr<CInitialCatalogUpdate>(this)] { self->RunWorker(); });
  } catch (const std::system_error&) {
    m_state = kIdle;
    return 1;
  }
  // The UI thread serves no calls here, so the worker must signal before its first report, or both
  // would wait for each other.
  m_started.Wait(sys::INFINITE);
  return 0;
}

bool CInitialCatalogUpdate::StartResume() {
  m_resumeJobs = true;
  return Start() == 0;
}

bool CInitialCatalogUpdate::Stop() {
  m_stopping = true;
  const State state = m_state;
  if (state == kFetchingList) Respond(kCatalogUpdateListStopped);
  if (state == kWaitingForFiles) Respond(kCatalogUpdateWaitStopped);
  // The worker waits without a timeout and would not notice the flag alone; the event wakes it.
  m_queue.Put({CBitsEvent::kStop, {}});
  return state == kIdle || state == kDone || state == kFailed;
}

void CInitialCatalogUpdate::WaitForWorker() {
  if (!m_worker.joinable()) return;
  // A plain join could hang, since the worker may itself be waiting for the UI thread to run a
  // call.
  m_uiCalls.ServeUntil([this] { return m_workerEnded.load(); });
  m_worker.join();
}

void CInitialCatalogUpdate::Respond(long code) {
  // Capturing by reference works because Run returns only after the call has run.
  if (m_response) m_uiCalls.Run([&] { m_response->OnCatalogUpdateResponse(code, 0); });
}

void CInitialCatalogUpdate::RunWorker() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  m_started.Set();
  if (m_listOnly) {
    RunListOnlyUpdate();
  } else {
    Respond(kCatalogUpdateBegun);
    // Earlier jobs are attached before the update, so that their events are already in the queue
    // when the wait begins.
    if (m_resumeJobs) ReattachPendingJobs();
    if (RunFirstRunUpdate() == 0) Respond(kCatalogUpdateSucceeded);
  }
  CoUninitialize();
  // Set before the wake-up, so that WaitForWorker finds its condition true when it looks again.
  m_workerEnded = true;
  m_uiCalls.Wake();
}

// The stored progress picks the entry point: "2" returns success at once, empty or "0" fetches the
// list first, and "1" goes straight to the wait for files.
int CInitialCatalogUpdate::RunFirstRunUpdate() {
  const std::string progress = settings::ReadSettingText(kSection, kProgressValue, "");
  if (progress == "2") {
    m_state = kDone;
    return 0;
  }
  if (progress.empty() || progress == "0") {
    m_state = kFetchingList;
    if (DownloadUpdateList() != 0) {
      m_state = kFailed;
      return 1;
    }
    // Written only after the list has arrived, so a failed fetch is repeated by the next run,
    // while a stop after this point resumes at the files.
    settings::WriteSetting(kSection, kProgressValue, L"1");
  }
  if (m_stopping) {
    m_state = kFailed;
    return 1;
  }
  m_state = kWaitingForFiles;
  const int result = WaitForUpdateFiles();
  if (result == 0) settings::WriteSetting(kSection, kProgressValue, L"2");
  m_state = result == 0 ? kDone : kFailed;
  return result;
}

int CInitialCatalogUpdate::WaitForUpdateFiles() {
  int result = 1;
  // Completion also sets the stop flag, which ends the loop below; `result` tells the two endings
  // apart.
  const auto completeIfNothingPending = [&] {
    if (!NoJobPending()) return;
    Respond(kCatalogUpdateComplete);
    m_stopping = true;
    result = 0;
  };
  // Checked once before waiting, because with no job left no callback would ever wake the loop.
  completeIfNothingPending();
  const com::ComPtr<ICrateshelfAccess> library = CreateLibrary();
  if (library) library->NotifyCatalogMergeBegin();
  while (!m_stopping) {
    if (m_queue.Arrivals().Wait(sys::INFINITE) != sys::WAIT_OBJECT_0 || m_stopping) break;
    const CBitsEvent event = m_queue.Take();
    if (event.kind == CBitsEvent::kStop) m_stopping = true;
    if (event.kind == CBitsEvent::kTransferred) {
      // The file goes through the data sink into the navigation manager's catalogue.
      m_uiCalls.Run([&] { m_downloadManager->ProcessCompletedAsyncJob(event.jobId, nullptr); });
    }
    if ((event.kind == CBitsEvent::kTransferred || event.kind == CBitsEvent::kJobFailed) && !m_stopping)
      completeIfNothingPending();
  }
  if (library) library->NotifyCatalogMergeEnd();
  return result;
}

// Appends the ids one at a time until the enumerator has no more; an empty list still counts as
// success.
bool CInitialCatalogUpdate::ListJobIds(std::vector<GUID>& ids) const {
  com::ComPtr<IEnumGUID> jobs;
  if (!m_downloadManager || FAILED(m_downloadManager->EnumAsyncJobIDs(jobs.Put())) || !jobs) return false;
  GUID id{};
  ULONG fetched = 0;
  while (jobs->Next(1, &id, &fetched) == S_OK && fetched == 1) ids.push_back(id);
  return true;
}

// In doubt a job counts as pending: a failed listing, a job that cannot be opened and a state
// other than error all give false. With jobs in error, transferring and error, the first is
// cancelled, the second ends the search and the third waits for the next call.
bool CInitialCatalogUpdate::NoJobPending() {
  std::vector<GUID> ids;
  if (!ListJobIds(ids)) return false;
  com::ComPtr<IBackgroundCopyManager> service;
  for (const GUID& id : ids) {
    // Without the transfer service no job can be looked at, so none counts as pending.
    if (!service && FAILED(com::CreateInstance(CLSID_BackgroundCopyManager, service, CLSCTX_ALL))) continue;
    com::ComPtr<IBackgroundCopyJob> job;
    BG_JOB_STATE state{};
    if (FAILED(service->GetJob(id, job.Put())) || FAILED(job->GetState(&state)) || state != BG_JOB_STATE_ERROR)
      return false;
    m_downloadManager->CancelAsyncJob(id);
  }
  return true;
}

void CInitialCatalogUpdate::ReattachPendingJobs() {
  com::ComPtr<IBackgroundCopyManager> service;
  std::vector<GUID> ids;
  if (FAILED(com::CreateInstance(CLSID_BackgroundCopyManager, service, CLSCTX_ALL)) || !ListJobIds(ids)) return;
  for (const GUID& id : ids) {
    com::ComPtr<IBackgroundCopyJob> job;
    if (FAILED(service->GetJob(id, job.Put()))) continue;
    // Once the callback is accepted the job reports by itself; its state is looked at only if the
    // callback is refused.
    if (SUCCEEDED(job->SetNotifyInterface(static_cast<IBackgroundCopyCallback*>(this)))) {
      job->SetNotifyFlags(BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR);
      continue;
    }
    BG_JOB_STATE state{};
    if (SUCCEEDED(job->GetState(&state)) && state == BG_JOB_STATE_TRANSFERRED) JobTransferred(job.Get());
  }
}

HRESULT CInitialCatalogUpdate::RunListOnlyUpdate() {
  const com::ComPtr<ICrateshelfAccess> library = CreateLibrary();
  if (!m_downloadManager || !library) return -1;
  library->NotifyCatalogMergeBegin();
  // The date comes from the settings here, not from SetTimestamps.
  const std::wstring updated = com::FromUtf8(settings::ReadSettingText(kSection, L"CatalogUpdated", ""));
  // With this object as its progress sink a stop ends the list's transfer too.
  const HRESULT result =
      m_downloadManager->DownloadPkgCatUpdateList(updated.c_str(), NERB_DOWNLOAD_MODE_SYNC, this, nullptr);
  settings::WriteSetting(kSection, kProgressValue, L"2");
  if (!m_stopping) library->NotifyCatalogMergeEnd();
  return result;
}

HRESULT CInitialCatalogUpdate::OnNotify(const wchar_t*, LONG, LONG, LONG, LONG) {
  // A stop ends a transfer that is under way rather than waiting for it.
  return m_stopping ? E_ABORT : S_OK;
}

// Only the id crosses to the worker, which looks the job up again through the download manager.
// Success is returned in any case, as the service repeats a notification that fails.
HRESULT CInitialCatalogUpdate::JobTransferred(IBackgroundCopyJob* job) {
  GUID id{};
  if (job && SUCCEEDED(job->GetId(&id))) m_queue.Put({CBitsEvent::kTransferred, id});
  return S_OK;
}

HRESULT CInitialCatalogUpdate::JobError(IBackgroundCopyJob*, IBackgroundCopyError*) {
  // No id is needed, since the worker examines the whole job list again.
  m_queue.Put({CBitsEvent::kJobFailed, {}});
  return S_OK;
}

HRESULT CInitialCatalogUpdate::JobModification(IBackgroundCopyJob*, DWORD) { return S_OK; }

} // namespace pages
