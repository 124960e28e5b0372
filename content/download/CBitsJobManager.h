#pragma once
// The download manager's door to the background transfer service: creates a job for one
// request, tells which of the user's jobs are ours (display name "Corvane Zolm", compared
// exactly), sums up a job's state and progress, completes, cancels and detaches jobs.
// Failures are raised as DownloadError. Used from one thread; lives for one call.

#include "content/download/CBitsFilePair.h"
#include "content/download/CGuidArray.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/transfer/BackgroundCopy.h"

#include <vector>

namespace download {

/// The display name of every job the manager makes.
inline constexpr const wchar_t* kOwnJobName = L"Corvane Zolm";

/// A job's state as the download manager sees it.
enum BITS_JOB_STATUS {
  BITS_JOB_NONE = 0,         ///< the service does not know the job
  BITS_JOB_RUNNING = 1,      ///< queued, connecting, transferring, suspended or retrying
  BITS_JOB_TRANSFERRED = 2,  ///< transferred or completed
  BITS_JOB_FAILED = 3,       ///< in error or cancelled
};

class CBitsJobManager {
 public:
  CBitsJobManager() = default;
  virtual ~CBitsJobManager() = default;
  CBitsJobManager(const CBitsJobManager&) = delete;
  CBitsJobManager& operator=(const CBitsJobManager&) = delete;

  /// Adds a file to the job to create; the pair stays the caller's and must live until
  /// CreateDownloadJob returned.
  void AddJobFile(CBitsFilePair* pair);

  /// Creates, fills and starts a job "Corvane Zolm" with the files added, `description`
  /// (UTF-8) and, when given, `callback` for the transferred and error events; its id goes to
  /// `*jobId` (GUID_NULL on failure). A half-made job is cancelled before E_FAIL is raised.
  void CreateDownloadJob(const char* description, GUID* jobId, IBackgroundCopyCallback* callback);

  /// The ids of all own jobs; `*currentUserOnly` tells whether only the current user's jobs
  /// could be listed (never here: the service lists the user's jobs for all users).
  void GetOwnJobIds(CGuidArray& ids, bool* currentUserOnly);

  BITS_JOB_STATUS GetJobStatus(const GUID& jobId);

  /// The job's progress; false (outputs null and -1) for an unknown job. Bytes are the low
  /// 32 bits of the counts; while the size is unknown, bytes total is -1 and percent 0.
  /// Seconds left is 0 at 100 percent and -1 otherwise.
  bool GetJobProgress(const GUID& jobId, BSTR* description, int* percent, int* secondsLeft,
                      int* bytesDone, int* bytesTotal);

  /// Completes a transferred job (its files appear); false when unknown or not transferred.
  bool CompleteJob(const GUID& jobId);
  /// Cancels a job; false when unknown, completed or already cancelled.
  bool CancelJob(const GUID& jobId);
  /// Cancels each own job whose id is not in `keep`.
  void CancelJobsNotIn(const CGuidArray& keep);
  /// Cancels each own job.
  void CancelAllJobs();
  /// Removes the callback from each own job that is neither completed nor cancelled.
  void DetachAllJobs();
  /// Sets the job's callback (null: none) and notify flags; outcomes are not reported.
  void SetJobNotify(const GUID& jobId, IBackgroundCopyCallback* callback);

  /// Connects to the service on first use: E_NOINTERFACE when it is not there,
  /// E_OUTOFMEMORY, or E_FAIL.
  void EnsureManager();

 private:
  /// The job, or null when the service does not know it.
  com::ComPtr<IBackgroundCopyJob> OpenJob(const GUID& jobId);
  BG_JOB_STATE StateOf(IBackgroundCopyJob* job);

  std::vector<CBitsFilePair*> m_files;
  com::ComPtr<IBackgroundCopyManager> m_service;
};

} // namespace download
