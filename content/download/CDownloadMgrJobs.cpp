// The download manager's operations on its background jobs: listing them, their progress,
// whether they are done, handing finished ones to the data sink and cancelling them.

#include "content/download/BackgroundJobs.h"
#include "content/download/CDownloadMgr.h"
#include "content/download/CGuidEnumerator.h"
#include "content/download/CompletedJobs.h"
#include "content/download/DownloadError.h"
#include "content/download/JobFolders.h"

#include <chrono>

namespace download {
namespace {

constexpr const wchar_t* kInstallingText = L"Installing downloaded files";

/// Frees the description read from the service when it goes.
struct Description {
  BSTR text = nullptr;
  ~Description() { SysFreeString(text); }
};

void RemoveRecord(const GUID& jobId) {
  CAsyncJobList list;
  OpenJobList(list);
  list.RemoveJob(jobId);
  if (list.IsDirty()) list.SaveList();
}

} // namespace

HRESULT CDownloadMgr::EnumAsyncJobIDs(IEnumGUID** jobIds) {
  if (jobIds == nullptr) return E_POINTER;
  *jobIds = nullptr;
  return Guarded([&] {
    CBitsJobManager manager;
    CGuidArray own;
    manager.GetOwnJobIds(own, nullptr);
    const auto enumerator = com::MakeObject<CGuidEnumerator>(std::vector<GUID>(own.data, own.data + own.count));
    *jobIds = com::ComPtr<IEnumGUID>(enumerator.Get()).Detach();
    return S_OK;
  });
}

HRESULT CDownloadMgr::NotifyAsyncJobProgress(REFGUID jobId, INerbDownloadProgress* progress) {
  if (jobId == GUID_NULL) return E_INVALIDARG;
  if (progress == nullptr) return E_POINTER;
  return Guarded([&] {
    CBitsJobManager manager;
    Description description;
    int percent = -1, secondsLeft = -1, bytesDone = -1, bytesTotal = -1;
    if (!manager.GetJobProgress(jobId, &description.text, &percent, &secondsLeft, &bytesDone, &bytesTotal)) {
      return E_INVALIDARG;
    }
    const HRESULT answer = progress->OnNotify(description.text, percent, secondsLeft, bytesDone, bytesTotal);
    if (answer == S_FALSE) {
      manager.CancelJob(jobId);
      RemoveRecord(jobId);
      return S_FALSE;
    }
    return FAILED(answer) ? answer : S_OK;
  });
}

HRESULT CDownloadMgr::CheckAsyncJobCompletion(REFGUID jobId) {
  return Guarded([&] {
    CBitsJobManager manager;
    CGuidArray candidates;
    GetCandidateJobIds(manager, jobId, candidates);
    for (int i = 0; i < candidates.count; ++i) {
      switch (manager.GetJobStatus(candidates.data[i])) {
        case BITS_JOB_TRANSFERRED:
          return S_OK;
        case BITS_JOB_NONE:
          return E_INVALIDARG;
        default:
          break;
      }
    }
    return S_FALSE;
  });
}

HRESULT CDownloadMgr::ProcessCompletedAsyncJob(REFGUID jobId, INerbDownloadProgress* progress) {
  if (!m_sink) return E_UNEXPECTED;
  return Guarded([&] {
    CBitsJobManager manager;
    CGuidArray transferred;
    GetTransferredJobIds(manager, jobId, transferred);
    if (transferred.count == 0) return S_FALSE;
    const auto start = std::chrono::steady_clock::now();
    CAsyncJobList list;
    OpenJobList(list);
    for (int i = 0; i < transferred.count; ++i) {
      ProcessTransferredJob(list, manager, transferred.data[i], m_sink.Get());
      if (progress == nullptr) continue;
      const LONG percent = static_cast<LONG>((i + 1) * 100 / transferred.count);
      const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start).count();
      LONG secondsLeft = -1;
      if (percent > 0 && elapsedMs > 0) {
        secondsLeft = static_cast<LONG>((100 - percent) * elapsedMs / (percent * 1000LL));
      }
      const HRESULT answer = progress->OnNotify(kInstallingText, percent, secondsLeft, -1, -1);
      if (answer != S_OK) return answer;
    }
    return S_OK;
  });
}

HRESULT CDownloadMgr::CancelAsyncJob(REFGUID jobId) {
  return Guarded([&] {
    CBitsJobManager manager;
    if (jobId == GUID_NULL) {
      {
        CAsyncJobList list;
        OpenJobList(list);
        list.RemoveAllJobs();
        if (list.IsDirty()) list.SaveList();
      }
      manager.CancelAllJobs();
      return S_OK;
    }
    RemoveRecord(jobId);
    return manager.CancelJob(jobId) ? S_OK : E_INVALIDARG;
  });
}

} // namespace download
