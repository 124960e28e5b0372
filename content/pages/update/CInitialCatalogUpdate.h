#pragma once
// The catalogue update in the background, on a worker thread of its own. A full update first
// fetches the list of catalogue updates; the data sink asks for each listed file as a
// background job whose transfer service calls back this object; the worker then waits until
// no job is pending and hands each transferred job to the download manager as it arrives.
// "Installation"/"InitialCatalogUpdate" records how far a full update came ("1": the list
// was fetched, "2": all files were processed), so that a stopped update resumes at the next
// start. A list-only update fetches the list alone, its files synchronously.
//
// Threads: set-up, Start, Stop and WaitForWorker on the UI thread; the worker; the transfer
// service's callbacks. The worker's reports to the manager, and the calls it makes into the
// navigation manager through the data sink, run on the UI thread (RunOnUiThread).

#include "content/download/NerbDownload.h"
#include "content/pages/update/CatalogUpdateEvents.h"
#include "content/pages/update/ICatalogUpdateResponse.h"
#include "content/pages/update/UiThreadCalls.h"
#include "platform/com/ComObject.h"
#include "platform/sys/Event.h"
#include "platform/transfer/BackgroundCopy.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace pages {

class CInitialCatalogUpdate final : public com::ComObject<INerbDownloadProgress, IBackgroundCopyCallback> {
 public:
  /// Where the update is.
  enum State : int {
    kIdle = 0,
    kStarting = 1,
    kFetchingList = 2,
    kWaitingForFiles = 3,
    kDone = 4,
    kFailed = 5,  ///< failed or stopped
  };

  /// Made on the UI thread; `response` (may be null) hears the update's codes there.
  CInitialCatalogUpdate(ICatalogUpdateResponse* response, INerbDownloadMgr* downloadManager);

  /// The server configuration's modification time and the catalogue's date for the requests.
  bool SetTimestamps(const std::wstring& serverConfigTimestamp, const std::wstring& catalogTimestamp);
  /// The next worker fetches the update list only.
  void SetListOnly() { m_listOnly = true; }
  bool IsListOnly() const { return m_listOnly; }
  bool IsStopping() const { return m_stopping; }
  State GetState() const { return m_state; }

  /// Fetches the server configuration synchronously; 0 on success, 1 on failure.
  int DownloadServerConfig();
  /// Fetches the update list synchronously; 0 on success, 1 on failure. [worker]
  int DownloadUpdateList();

  /// Starts the worker and waits until it runs; 0 when it runs (also when one was started
  /// before: nothing is done then), 1 when the thread could not be made.
  int Start();
  /// Start, after which the jobs of an earlier run report to this object again.
  bool StartResume();
  /// Asks the worker to end: code 4 while the list is fetched, 5 while files are awaited.
  /// True when the update is idle or over.
  bool Stop();
  /// Waits for the worker to end, running its calls on the UI thread meanwhile, and forgets
  /// it. [UI thread]
  void WaitForWorker();

  /// Runs `call` on the UI thread and returns when it has run. [any thread]
  void RunOnUiThread(const std::function<void()>& call) { m_uiCalls.Run(call); }

  // ---- INerbDownloadProgress ---------------------------------------------------------------
  /// Lets a transfer go on until the update is stopping.
  HRESULT OnNotify(const wchar_t* description, LONG percent, LONG secondsLeft, LONG bytesDownloaded,
                   LONG bytesTotal) override;

  // ---- IBackgroundCopyCallback [the transfer service's threads] ---------------------------
  /// Queues the job for the worker.
  HRESULT JobTransferred(IBackgroundCopyJob* job) override;
  /// Wakes the worker to look at the pending jobs again: a job in error is pending no more.
  HRESULT JobError(IBackgroundCopyJob* job, IBackgroundCopyError* error) override;
  HRESULT JobModification(IBackgroundCopyJob* job, DWORD reserved) override;

 private:
  ~CInitialCatalogUpdate() override;

  void RunWorker();
  /// 0 when the catalogue is complete, 1 otherwise.
  int RunFirstRunUpdate();
  /// 0 when no job is pending any more, 1 when stopped first.
  int WaitForUpdateFiles();
  /// True when none of the download manager's background jobs is pending; jobs in error are
  /// cancelled on the way.
  bool NoJobPending();
  /// Hands this object's callback to the jobs of an earlier run; a job that has already
  /// transferred is queued at once.
  void ReattachPendingJobs();
  /// The download's result; -1 without the download manager or the package library.
  HRESULT RunListOnlyUpdate();
  /// Sends `code` to the response on the UI thread.
  void Respond(long code);
  /// The download manager's background job ids; false when they cannot be listed.
  bool ListJobIds(std::vector<GUID>& ids) const;

  ICatalogUpdateResponse* const m_response;
  const com::ComPtr<INerbDownloadMgr> m_downloadManager;
  std::wstring m_serverConfigTimestamp;
  std::wstring m_catalogTimestamp;
  sys::Event m_started{sys::EventReset::Manual};
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_listOnly{false};
  std::atomic<bool> m_resumeJobs{false};
  std::atomic<State> m_state{kIdle};
  std::atomic<bool> m_workerEnded{false};
  std::thread m_worker;
  CEventQueue m_queue;
  UiThreadCalls m_uiCalls;
};

} // namespace pages
