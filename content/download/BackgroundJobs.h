#pragma once
// The steps the download manager's background requests and job operations share: starting a
// one-file job, keeping the job list and the service's jobs in step, and choosing the jobs an
// operation looks at. Failures are raised as DownloadError.

#include "content/download/CBitsJobManager.h"
#include "content/download/CGuidArray.h"

#include <string>

namespace download {

/// Starts a job "Corvane Zolm" of one file, `url` to a new local file name, with
/// `description` and `callback` (may be null). `*jobId` gets its id (GUID_NULL on failure),
/// `*tempPath` the local name.
void StartBackgroundJob(const std::string& url, const char* description, std::string* tempPath,
                        GUID* jobId, IBackgroundCopyCallback* callback);

/// Cancels the own jobs of the service that the job list does not record and drops the
/// records whose job the service does not know; saves the list when it changed. Does nothing
/// when the service shows only the current user's jobs.
void ReconcileJobs();

/// `jobId` alone, or every own job of the service for GUID_NULL.
void GetCandidateJobIds(CBitsJobManager& manager, const GUID& jobId, CGuidArray& ids);

/// The transferred ones among the candidates (GetCandidateJobIds). E_INVALIDARG when `jobId`
/// names a job that is not transferred.
void GetTransferredJobIds(CBitsJobManager& manager, const GUID& jobId, CGuidArray& ids);

} // namespace download
