#include "content/download/CBitsJobManager.h"

#include "content/download/DownloadError.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"

#include <cwchar>

namespace download {
namespace {

/// Frees a task-memory string when it goes.
struct TaskString {
  LPOLESTR text = nullptr;
  ~TaskString() { CoTaskMemFree(text); }
};

std::wstring Wide(const char* text) { return com::FromUtf8(text != nullptr ? text : ""); }

} // namespace

void CBitsJobManager::AddJobFile(CBitsFilePair* pair) { m_files.push_back(pair); }

void CBitsJobManager::EnsureManager() {
  if (m_service) return;
  const HRESULT hr = com::CreateInstance(CLSID_BackgroundCopyManager, m_service, CLSCTX_ALL);
  if (SUCCEEDED(hr)) return;
  if (hr == REGDB_E_CLASSNOTREG || hr == E_NOINTERFACE) RaiseError(E_NOINTERFACE);
  if (hr == E_OUTOFMEMORY) RaiseError(E_OUTOFMEMORY);
  RaiseError(E_FAIL);
}

void CBitsJobManager::CreateDownloadJob(const char* description, GUID* jobId,
                                        IBackgroundCopyCallback* callback) {
  *jobId = GUID_NULL;
  EnsureManager();
  GUID id;
  com::ComPtr<IBackgroundCopyJob> job;
  if (FAILED(m_service->CreateJob(kOwnJobName, BG_JOB_TYPE_DOWNLOAD, &id, job.Put()))) {
    RaiseError(E_FAIL);
  }
  auto failWithCancel = [&] {
    job->Cancel();
    RaiseError(E_FAIL);
  };
  if (FAILED(job->SetDescription(Wide(description).c_str()))) failWithCancel();
  for (CBitsFilePair* pair : m_files) {
    if (FAILED(job->AddFile(Wide(pair->RemoteUrl()).c_str(), Wide(pair->LocalName()).c_str()))) {
      failWithCancel();
    }
  }
  if (callback != nullptr && SUCCEEDED(job->SetNotifyInterface(callback))) {
    job->SetNotifyFlags(BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR);
  }
  if (FAILED(job->Resume())) failWithCancel();
  if (FAILED(job->GetId(jobId))) *jobId = id;
}

void CBitsJobManager::GetOwnJobIds(CGuidArray& ids, bool* currentUserOnly) {
  ids.RemoveAll();
  if (currentUserOnly != nullptr) *currentUserOnly = false;
  EnsureManager();
  com::ComPtr<IEnumBackgroundCopyJobs> jobs;
  HRESULT hr = m_service->EnumJobs(BG_JOB_ENUM_ALL_USERS, jobs.Put());
  if (hr == E_ACCESSDENIED) {
    if (currentUserOnly != nullptr) *currentUserOnly = true;
    hr = m_service->EnumJobs(0, jobs.Put());
  }
  if (FAILED(hr)) RaiseError(E_FAIL);
  ULONG count = 0;
  if (FAILED(jobs->GetCount(&count))) RaiseError(E_FAIL);
  for (ULONG i = 0; i < count; ++i) {
    com::ComPtr<IBackgroundCopyJob> job;
    ULONG fetched = 0;
    if (jobs->Next(1, job.Put(), &fetched) != S_OK || fetched != 1) RaiseError(E_FAIL);
    TaskString name;
    if (FAILED(job->GetDisplayName(&name.text))) RaiseError(E_FAIL);
    if (std::wcscmp(name.text, kOwnJobName) != 0) continue;
    GUID id;
    if (FAILED(job->GetId(&id))) RaiseError(E_FAIL);
    if (!ids.Append(id)) RaiseError(E_OUTOFMEMORY);
  }
}

com::ComPtr<IBackgroundCopyJob> CBitsJobManager::OpenJob(const GUID& jobId) {
  com::ComPtr<IBackgroundCopyJob> job;
  const HRESULT hr = m_service->GetJob(jobId, job.Put());
  if (hr == BG_E_NOT_FOUND) return nullptr;
  if (hr == E_ACCESSDENIED) RaiseError(E_ACCESSDENIED);
  if (FAILED(hr)) RaiseError(E_FAIL);
  return job;
}

BG_JOB_STATE CBitsJobManager::StateOf(IBackgroundCopyJob* job) {
  BG_JOB_STATE state;
  if (FAILED(job->GetState(&state))) RaiseError(E_FAIL);
  return state;
}

BITS_JOB_STATUS CBitsJobManager::GetJobStatus(const GUID& jobId) {
  EnsureManager();
  const com::ComPtr<IBackgroundCopyJob> job = OpenJob(jobId);
  if (!job) return BITS_JOB_NONE;
  switch (StateOf(job.Get())) {
    case BG_JOB_STATE_QUEUED:
    case BG_JOB_STATE_CONNECTING:
    case BG_JOB_STATE_TRANSFERRING:
    case BG_JOB_STATE_SUSPENDED:
    case BG_JOB_STATE_TRANSIENT_ERROR:
      return BITS_JOB_RUNNING;
    case BG_JOB_STATE_TRANSFERRED:
    case BG_JOB_STATE_ACKNOWLEDGED:
      return BITS_JOB_TRANSFERRED;
    case BG_JOB_STATE_ERROR:
    case BG_JOB_STATE_CANCELLED:
      return BITS_JOB_FAILED;
  }
  return BITS_JOB_NONE;
}

bool CBitsJobManager::GetJobProgress(const GUID& jobId, BSTR* description, int* percent,
                                     int* secondsLeft, int* bytesDone, int* bytesTotal) {
  SysFreeString(*description);
  *description = nullptr;
  *percent = *secondsLeft = *bytesDone = *bytesTotal = -1;
  EnsureManager();
  const com::ComPtr<IBackgroundCopyJob> job = OpenJob(jobId);
  if (!job) return false;
  TaskString text;
  if (FAILED(job->GetDescription(&text.text))) RaiseError(E_FAIL);
  *description = SysAllocString(text.text);
  if (*description == nullptr) RaiseError(E_OUTOFMEMORY);
  BG_JOB_PROGRESS progress{};
  if (FAILED(job->GetProgress(&progress))) RaiseError(E_FAIL);
  if (progress.BytesTotal == BG_SIZE_UNKNOWN) {
    // The size is not known yet: no share can be told, and never a negative one.
    *bytesDone = static_cast<int>(static_cast<std::uint32_t>(progress.BytesTransferred));
    *bytesTotal = -1;
    *percent = 0;
  } else if (progress.BytesTotal != 0) {
    *bytesDone = static_cast<int>(static_cast<std::uint32_t>(progress.BytesTransferred));
    *bytesTotal = static_cast<int>(static_cast<std::uint32_t>(progress.BytesTotal));
    *percent = progress.BytesTransferred >= progress.BytesTotal
                   ? 100
                   : static_cast<int>(static_cast<std::int64_t>(progress.BytesTransferred) * 100 /
                                      static_cast<std::int64_t>(progress.BytesTotal));
  }
  if (*percent == 100) *secondsLeft = 0;
  return true;
}

bool CBitsJobManager::CompleteJob(const GUID& jobId) {
  EnsureManager();
  const com::ComPtr<IBackgroundCopyJob> job = OpenJob(jobId);
  if (!job || StateOf(job.Get()) != BG_JOB_STATE_TRANSFERRED) return false;
  if (FAILED(job->Complete())) RaiseError(E_FAIL);
  return true;
}

bool CBitsJobManager::CancelJob(const GUID& jobId) {
  EnsureManager();
  const com::ComPtr<IBackgroundCopyJob> job = OpenJob(jobId);
  if (!job) return false;
  const BG_JOB_STATE state = StateOf(job.Get());
  if (state == BG_JOB_STATE_ACKNOWLEDGED || state == BG_JOB_STATE_CANCELLED) return false;
  if (FAILED(job->Cancel())) RaiseError(E_FAIL);
  return true;
}

void CBitsJobManager::CancelJobsNotIn(const CGuidArray& keep) {
  EnsureManager();
  CGuidArray own;
  GetOwnJobIds(own, nullptr);
  for (int i = 0; i < own.count; ++i) {
    if (keep.IndexOf(own.data[i]) < 0) CancelJob(own.data[i]);
  }
}

void CBitsJobManager::CancelAllJobs() {
  EnsureManager();
  CGuidArray own;
  GetOwnJobIds(own, nullptr);
  for (int i = 0; i < own.count; ++i) CancelJob(own.data[i]);
}

void CBitsJobManager::DetachAllJobs() {
  EnsureManager();
  CGuidArray own;
  GetOwnJobIds(own, nullptr);
  for (int i = 0; i < own.count; ++i) {
    const com::ComPtr<IBackgroundCopyJob> job = OpenJob(own.data[i]);
    if (!job) continue;
    const BG_JOB_STATE state = StateOf(job.Get());
    if (state == BG_JOB_STATE_ACKNOWLEDGED || state == BG_JOB_STATE_CANCELLED) continue;
    if (FAILED(job->SetNotifyInterface(nullptr))) RaiseError(E_FAIL);
  }
}

void CBitsJobManager::SetJobNotify(const GUID& jobId, IBackgroundCopyCallback* callback) {
  EnsureManager();
  const com::ComPtr<IBackgroundCopyJob> job = OpenJob(jobId);
  if (!job) return;
  if (SUCCEEDED(job->SetNotifyInterface(callback))) {
    job->SetNotifyFlags(BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR);
  }
}

} // namespace download
