/*
 * Drives each job through its states by reading and editing the shared store, not by messages
 * between threads. The monitor in Run reads the store again when its file identity changes, hands
 * the list to Notify and, once it holds the runner lock, to Schedule, which claims a job by
 * storing CONNECTING and starts a thread in Transfer. Workers report through Change, whose Wake
 * brings the monitor round again. m_mutex guards the flags, the watches, the active set and the
 * worker handles, and is not held across a store edit, a join or a callback.
 */
#include "platform/transfer/TransferService.h"

#include "platform/sys/CommonAppData.h"
#include "platform/sys/PrivateFolder.h"
#include "platform/transfer/CopyJob.h"
#include "platform/transfer/HttpFetch.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace transfer {
namespace {

// Guards the g_service pointer alone. Stop moves the pointer out under it and shuts the service
// down after releasing it, so other callers do not wait here while the workers end.
std::mutex g_serviceMutex;
std::shared_ptr<TransferService> g_service;

/// Stops the service when the process ends normally, so that no worker outlives main.
struct ServiceOwner {
  // g_owner is defined after the mutex and the pointer, so it is destroyed before them and Stop
  // still finds both alive.
  ~ServiceOwner() { TransferService::Stop(); }
} g_owner;

// True in the two states in which a worker may write to the job. Storing any other state, such as
// cancelled, is how others take the job away from its worker.
bool IsWorking(BG_JOB_STATE state) {
  return state == BG_JOB_STATE_CONNECTING || state == BG_JOB_STATE_TRANSFERRING;
}

// A folder given in the settings is used as it stands; only the default one goes through
// EnsurePrivateFolder. An empty result makes Start return null.
std::string StoreFolderFor(const ServiceSettings& settings) {
  if (!settings.storeFolder.empty()) return settings.storeFolder;
  const sys::PathResult common = sys::CommonAppDataFolder();
  if (!common) return {};
  const sys::PathResult folder = sys::EnsurePrivateFolder(common.path + "/transfers");
  return folder ? folder.path : std::string();
}

JobRecord* FindIn(std::vector<JobRecord>& jobs, const GUID& id) {
  for (JobRecord& job : jobs) {
    if (job.id == id) return &job;
  }
  return nullptr;
}

/// Follows one file's attempt: stores the validator, the size and the progress, and stops
/// the attempt when the job is no longer being transferred (cancelled, suspended elsewhere)
/// or the service stops.
class JobObserver final : public FetchObserver {
 public:
  JobObserver(TransferService& service, const GUID& id, std::size_t file, const bool& stopping,
              std::mutex& mutex)
      : m_service(service), m_id(id), m_file(file), m_stopping(stopping), m_mutex(mutex) {}

  // Stores the validator as soon as the server's answer is accepted, because Transfer builds the
  // next attempt's request from the stored record. The progress is set to the offset, so it falls
  // back when the file starts over. A lost job shows only at the next OnProgress.
  void OnAccepted(const std::string& validator, std::uint64_t bytesTotal,
                  std::uint64_t offset) override {
    Store([&](FileRecord& file) {
      file.validator = validator;
      file.bytesTotal = bytesTotal;
      file.bytesTransferred = offset;
    });
  }

  bool OnProgress(std::uint64_t bytesInFile) override {
    {
      std::lock_guard lock(m_mutex);
      if (m_stopping) return false;
    }
    const auto now = std::chrono::steady_clock::now();
    // Limits store writes to one per 200 ms and skips unchanged counts: growing counts reported at
    // 0, 150 and 250 ms are written at 0 and 250. The last count may go unwritten here; Transfer
    // stores the full size when the file is done.
    if (now - m_lastStore < std::chrono::milliseconds(200) || bytesInFile == m_lastBytes) {
      return !m_lost;
    }
    m_lastStore = now;
    m_lastBytes = bytesInFile;
    Store([&](FileRecord& file) { file.bytesTransferred = bytesInFile; });
    return !m_lost;
  }

 private:
  template <class Update>
  void Store(const Update& update) {
    const HRESULT hr = m_service.Change(m_id, [&](JobRecord& job) -> HRESULT {
      if (!IsWorking(job.state) || m_file >= job.files.size()) return E_ABORT;
      job.state = BG_JOB_STATE_TRANSFERRING;
      update(job.files[m_file]);
      return S_OK;
    });
    // A job that is gone or no longer being worked on ends the attempt. E_FAIL does not, so a
    // failed store write alone leaves the transfer running.
    if (hr == E_ABORT || hr == BG_E_NOT_FOUND) m_lost = true;
  }

  TransferService& m_service;
  GUID m_id;
  std::size_t m_file;
  const bool& m_stopping;
  std::mutex& m_mutex;
  bool m_lost = false;
  std::chrono::steady_clock::time_point m_lastStore{};
  // Starts at a count no file reaches, so that a first report of 0 bytes is not taken for a
  // repeat.
  std::uint64_t m_lastBytes = ~std::uint64_t{0};
};

} // namespace

std::shared_ptr<TransferService> TransferService::Get() {
  {
    std::lock_guard lock(g_serviceMutex);
    if (g_service) return g_service;
  }
  return Start(LoadServiceSettings());
}

std::shared_ptr<TransferService> TransferService::Start(const ServiceSettings& settings) {
  // The old service must be gone first: it may hold the runner lock, and flock refuses a second
  // descriptor even within one process. When no folder is found below, no service is left running.
  Stop();
  ServiceSettings resolved = settings;
  resolved.storeFolder = StoreFolderFor(settings);
  if (resolved.storeFolder.empty()) return nullptr;
  std::shared_ptr<TransferService> service(new TransferService(resolved));
  // Started only once a shared_ptr owns the service, since Notify on this thread calls
  // weak_from_this.
  service->m_monitor = std::thread([raw = service.get()] { raw->Run(); });
  std::lock_guard lock(g_serviceMutex);
  g_service = service;
  return service;
}

void TransferService::Stop() {
  std::shared_ptr<TransferService> service;
  {
    std::lock_guard lock(g_serviceMutex);
    service = std::move(g_service);
  }
  if (service) service->Shutdown();
}

TransferService::TransferService(const ServiceSettings& settings)
    : m_settings(settings), m_store(settings.storeFolder) {}

TransferService::~TransferService() { Shutdown(); }

// Runs from Stop and again from the destructor; the second run finds no joinable thread, no
// workers and no descriptor, and does nothing.
void TransferService::Shutdown() {
  std::map<GUID, std::thread> workers;
  std::map<GUID, Watch> watches;
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_wake.notify_all();
  }
  // The monitor is joined before the workers are collected, because it is the thread that adds new
  // ones.
  if (m_monitor.joinable()) m_monitor.join();
  {
    std::lock_guard lock(m_mutex);
    workers = std::move(m_workers);
    watches = std::move(m_watches);
  }
  // Joined without the lock, which a worker needs for its progress checks and for its last step.
  for (auto& [id, worker] : workers) worker.join();
  // Comes after the joins: another process that got the lock earlier would take over jobs whose
  // workers here still write their partial files.
  if (m_runnerFd >= 0) {
    close(m_runnerFd);  // gives up the runner lock
    m_runnerFd = -1;
  }
}

std::optional<JobRecord> TransferService::Find(const GUID& id) const {
  for (JobRecord& job : m_store.Read()) {
    if (job.id == id) return std::move(job);
  }
  return std::nullopt;
}

std::vector<JobRecord> TransferService::Jobs() const { return m_store.Read(); }

HRESULT TransferService::Add(const JobRecord& job) {
  const bool written = m_store.Edit([&](std::vector<JobRecord>& jobs) {
    jobs.push_back(job);
    return true;
  });
  Wake();
  return written ? S_OK : E_FAIL;
}

HRESULT TransferService::Change(const GUID& id,
                                const std::function<HRESULT(JobRecord&)>& change) {
  HRESULT result = BG_E_NOT_FOUND;
  const bool written = m_store.Edit([&](std::vector<JobRecord>& jobs) {
    JobRecord* job = FindIn(jobs, id);
    if (job == nullptr) return false;
    // The change works on a copy, so one that fails halfway leaves the listed job as it was.
    JobRecord changed = *job;
    result = change(changed);
    if (FAILED(result) || changed == *job) return false;
    *job = std::move(changed);
    return true;
  });
  if (!written) return E_FAIL;
  // Wake locks m_mutex, which is not recursive, so Change must not be called with it held.
  if (SUCCEEDED(result)) Wake();
  return result;
}

void TransferService::SetCallback(const GUID& id, com::ComPtr<IBackgroundCopyCallback> callback) {
  std::lock_guard lock(m_mutex);
  if (callback) {
    // Starts with nothing seen, so a callback set after the job has already finished or failed is
    // still told about it.
    m_watches[id] = Watch{std::move(callback), std::nullopt};
  } else {
    m_watches.erase(id);
  }
  m_woken = true;
  m_wake.notify_all();
}

com::ComPtr<IBackgroundCopyCallback> TransferService::Callback(const GUID& id) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_watches.find(id);
  return found == m_watches.end() ? nullptr : found->second.callback;
}

void TransferService::Wake() {
  std::lock_guard lock(m_mutex);
  // The flag keeps a wake that comes while the monitor is busy; the notification alone would be
  // lost.
  m_woken = true;
  m_wake.notify_all();
}

// Tried on every round of the monitor until it succeeds. m_runnerFd needs no lock, as only the
// monitor uses it until Shutdown has joined that thread.
bool TransferService::TryBecomeRunner() {
  if (m_runnerFd >= 0) return true;
  const std::string path = m_store.Folder() + "/runner.lock";
  // O_CLOEXEC keeps a program started by this process from inheriting the descriptor and holding
  // the lock after this process has ended.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  m_runnerFd = fd;
  return true;
}

void TransferService::Run() {
  registry::FileIdentity seen;
  std::vector<JobRecord> jobs;
  for (;;) {
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait_for(lock, m_settings.pollInterval, [&] { return m_stopping || m_woken; });
      if (m_stopping) return;
      // Cleared before the store is looked at, so a change made during this round causes another
      // one.
      m_woken = false;
    }
    // Taken before the read: a write that falls between the two shows as a new identity next time
    // and is read then.
    const registry::FileIdentity now = m_store.Identity();
    if (!(now == seen)) {
      seen = now;
      jobs = m_store.Read();
    }
    Notify(jobs);
    // Runs even when the store is unchanged, because a retry falls due by time alone and a worker
    // slot may have become free.
    if (TryBecomeRunner()) Schedule(jobs);
  }
}

void TransferService::Schedule(const std::vector<JobRecord>& jobs) {
  std::vector<std::thread> finished;
  {
    std::lock_guard lock(m_mutex);
    for (auto it = m_workers.begin(); it != m_workers.end();) {
      // A worker leaves m_active as its last locked step, so the join below waits only for its
      // thread to return.
      if (m_active.count(it->first) == 0) {
        finished.push_back(std::move(it->second));
        it = m_workers.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (std::thread& worker : finished) worker.join();
  const std::int64_t now = NowMs();
  for (const JobRecord& listed : jobs) {
    {
      std::lock_guard lock(m_mutex);
      if (m_stopping || static_cast<int>(m_active.size()) >= m_settings.workers) return;
      if (m_active.count(listed.id) != 0) continue;
    }
    // A job that reads as being worked on but has no worker here was left by a runner that
    // ended: this process takes it over.
    auto eligible = [&](const JobRecord& job) {
      return job.state == BG_JOB_STATE_QUEUED || IsWorking(job.state) ||
             (job.state == BG_JOB_STATE_TRANSIENT_ERROR && job.retryAtMs <= now);
    };
    if (!eligible(listed)) continue;
    // The list may be out of date, so eligibility is checked again inside the edit. A job
    // cancelled since the read fails here and is not claimed.
    const HRESULT claimed = Change(listed.id, [&](JobRecord& job) -> HRESULT {
      if (!eligible(job)) return E_ABORT;
      job.state = BG_JOB_STATE_CONNECTING;
      job.retryAtMs = 0;
      return S_OK;
    });
    if (claimed != S_OK) continue;
    std::thread previous;  // a worker of the same job that ended after the reaping above
    {
      std::lock_guard lock(m_mutex);
      m_active.insert(listed.id);
      // An old handle has to go first: emplace would not replace it, and destroying the new, still
      // joinable thread would end the process.
      if (auto old = m_workers.find(listed.id); old != m_workers.end()) {
        previous = std::move(old->second);
        m_workers.erase(old);
      }
    }
    if (previous.joinable()) previous.join();
    std::lock_guard lock(m_mutex);
    m_workers.emplace(listed.id, std::thread([this, id = listed.id] { Transfer(id); }));
  }
}

// Fetches the job's files in order, reading the job again before each one. With three files and
// the first done, index is 1; with all done, or with no files at all, the job becomes TRANSFERRED.
void TransferService::Transfer(GUID id) {
  for (;;) {
    const std::optional<JobRecord> job = Find(id);
    if (!job || !IsWorking(job->state)) break;
    std::size_t index = 0;
    while (index < job->files.size() && job->files[index].done) ++index;
    if (index == job->files.size()) {
      Change(id, [](JobRecord& j) -> HRESULT {
        if (!IsWorking(j.state)) return E_ABORT;
        j.state = BG_JOB_STATE_TRANSFERRED;
        j.errorCode = S_OK;
        j.errorContext = BG_ERROR_CONTEXT_NONE;
        return S_OK;
      });
      break;
    }
    const FileRecord& file = job->files[index];
    FetchRequest request;
    request.url = file.remoteUrl;
    request.partialPath = PartialPathOf(file.localName);
    request.validator = file.validator;
    request.bytesTotal = file.bytesTotal;
    JobObserver observer(*this, id, index, m_stopping, m_mutex);
    const FetchResult result = FetchFile(request, m_settings, observer);
    // The record is left alone. After a service stop it still reads as being worked on, which lets
    // the next runner take the job over.
    if (result.outcome == FetchOutcome::Aborted) break;
    if (result.outcome == FetchOutcome::Done) {
      const HRESULT hr = Change(id, [&](JobRecord& j) -> HRESULT {
        if (!IsWorking(j.state) || index >= j.files.size()) return E_ABORT;
        j.files[index].done = true;
        j.files[index].bytesTotal = result.bytesTotal;
        j.files[index].bytesTransferred = result.bytesTotal;
        return S_OK;
      });
      if (hr != S_OK) break;
      continue;
    }
    const bool transient = result.outcome == FetchOutcome::Transient;
    Change(id, [&](JobRecord& j) -> HRESULT {
      // Keeps a cancel or suspend stored in the meantime from being overwritten with this
      // attempt's error.
      if (!IsWorking(j.state)) return E_ABORT;
      j.state = transient ? BG_JOB_STATE_TRANSIENT_ERROR : BG_JOB_STATE_ERROR;
      j.errorCode = result.code;
      j.errorContext = result.context;
      // With a delay of 60 s this is 60000 ms from now; Schedule passes over the job until then.
      j.retryAtMs = transient ? NowMs() + m_settings.retryDelay.count() : 0;
      return S_OK;
    });
    break;
  }
  // A job cancelled while its file was being opened may have left a partial file again.
  if (const std::optional<JobRecord> job = Find(id); job && job->state == BG_JOB_STATE_CANCELLED) {
    for (const FileRecord& file : job->files) unlink(PartialPathOf(file.localName).c_str());
  }
  std::lock_guard lock(m_mutex);
  // Frees the slot and marks the thread as ready to be joined. The wake lets the monitor start the
  // next job without waiting for its poll.
  m_active.erase(id);
  m_woken = true;
  m_wake.notify_all();
}

void TransferService::Notify(const std::vector<JobRecord>& jobs) {
  struct Call {
    com::ComPtr<IBackgroundCopyCallback> callback;
    GUID id;
    BG_JOB_STATE state;
    bool modified;
    HRESULT code;
    BG_ERROR_CONTEXT context;
  };
  std::vector<Call> calls;
  {
    std::lock_guard lock(m_mutex);
    for (auto& [id, watch] : m_watches) {
      const JobRecord* job = nullptr;
      for (const JobRecord& candidate : jobs) {
        if (candidate.id == id) job = &candidate;
      }
      if (job == nullptr || (watch.seen && *watch.seen == *job)) continue;
      // On first sight the state counts as changed but the job not as modified, so a job found
      // TRANSFERRED gives JobTransferred and no JobModification.
      const bool stateChanged = !watch.seen || watch.seen->state != job->state;
      const bool modified = watch.seen.has_value();
      // Recorded before the flags are checked, so changes made while notifications are disabled
      // are not reported later.
      watch.seen = *job;
      if ((job->notifyFlags & BG_NOTIFY_DISABLE) != 0) continue;
      const bool transferred = stateChanged && job->state == BG_JOB_STATE_TRANSFERRED &&
                               (job->notifyFlags & BG_NOTIFY_JOB_TRANSFERRED) != 0;
      const bool failed = stateChanged && job->state == BG_JOB_STATE_ERROR &&
                          (job->notifyFlags & BG_NOTIFY_JOB_ERROR) != 0;
      const bool changed = modified && (job->notifyFlags & BG_NOTIFY_JOB_MODIFICATION) != 0;
      if (transferred || failed || changed) {
        // QUEUED here only means that no state callback is due. The copied pointer keeps the
        // callback alive if SetCallback removes it before the call.
        calls.push_back(Call{watch.callback, id, transferred || failed ? job->state : BG_JOB_STATE_QUEUED,
                             changed, job->errorCode, job->errorContext});
      }
    }
  }
  // Called without any lock held: a callback may complete or cancel the job at once.
  const std::shared_ptr<TransferService> self = weak_from_this().lock();
  if (!self) return;
  for (const Call& call : calls) {
    com::ComPtr<IBackgroundCopyJob> job = MakeCopyJob(self, call.id);
    if (call.state == BG_JOB_STATE_TRANSFERRED) call.callback->JobTransferred(job.Get());
    if (call.state == BG_JOB_STATE_ERROR) {
      com::ComPtr<IBackgroundCopyError> error = MakeCopyError(call.code, call.context);
      call.callback->JobError(job.Get(), error.Get());
    }
    if (call.modified) call.callback->JobModification(job.Get(), 0);
  }
}

} // namespace transfer
