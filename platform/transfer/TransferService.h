#pragma once
// The transfer service of this process: the user's job store, a monitor thread that notices
// changes other processes make and calls the callbacks of this process, and, in the one
// process that holds the runner lock, worker threads that transfer the queued jobs. When the
// runner process ends (even killed), the next process's monitor takes the lock over and the
// unfinished jobs resume.

#include "platform/com/ComPtr.h"
#include "platform/transfer/JobStoreFile.h"
#include "platform/transfer/ServiceSettings.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace transfer {

class TransferService : public std::enable_shared_from_this<TransferService> {
 public:
  /// The running service, started with LoadServiceSettings() when none runs; null when the
  /// store folder cannot be made. [any thread]
  static std::shared_ptr<TransferService> Get();

  /// Stops a running service and starts one with `settings`; null when the store folder
  /// cannot be made. [any thread]
  static std::shared_ptr<TransferService> Start(const ServiceSettings& settings);

  /// Stops the running service: workers end their transfers (the jobs resume later), the
  /// runner lock and the callbacks are given up. Objects that still hold the service keep
  /// reading and changing the store. [any thread]
  static void Stop();

  ~TransferService();

  /// The job `id` as stored now. [any thread]
  std::optional<JobRecord> Find(const GUID& id) const;
  /// Every stored job. [any thread]
  std::vector<JobRecord> Jobs() const;
  /// Adds a new job. E_FAIL when the store cannot be written. [any thread]
  HRESULT Add(const JobRecord& job);
  /// Changes the job `id` under the store lock: `change` returns S_OK (or another success) to
  /// write the job, a failure to leave it. BG_E_NOT_FOUND for an unknown job, E_FAIL when the
  /// store cannot be written. [any thread]
  HRESULT Change(const GUID& id, const std::function<HRESULT(JobRecord&)>& change);

  /// Sets (null: removes) the callback of this process for job `id`. [any thread]
  void SetCallback(const GUID& id, com::ComPtr<IBackgroundCopyCallback> callback);
  /// The callback of this process for job `id`, null when none. [any thread]
  com::ComPtr<IBackgroundCopyCallback> Callback(const GUID& id) const;

  /// Asks the monitor to look at the store now (after a change of this process). [any thread]
  void Wake();

  const ServiceSettings& Settings() const { return m_settings; }

 private:
  struct Watch {
    com::ComPtr<IBackgroundCopyCallback> callback;
    std::optional<JobRecord> seen;
  };

  explicit TransferService(const ServiceSettings& settings);
  void Run();
  void Shutdown();
  bool TryBecomeRunner();
  void Schedule(const std::vector<JobRecord>& jobs);
  void Transfer(GUID id);
  void Notify(const std::vector<JobRecord>& jobs);

  ServiceSettings m_settings;
  JobStoreFile m_store;
  int m_runnerFd = -1;
  bool m_stopping = false;
  bool m_woken = false;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::map<GUID, Watch> m_watches;
  std::set<GUID> m_active;
  std::map<GUID, std::thread> m_workers;  ///< a job's worker, joined once it left m_active
  std::thread m_monitor;
};

} // namespace transfer
