/*
 * Reaches the transfer service through CBitsJobManager and matches its jobs with the saved
 * CAsyncJobList by job id. StartBackgroundJob does not record the job it starts: the caller has
 * to, or the next ReconcileJobs cancels it. GetTransferredJobIds filters what GetCandidateJobIds
 * yields, and GUID_NULL stands for all own jobs in both.
 */
#include "content/download/BackgroundJobs.h"

#include "content/download/CAsyncJobList.h"
#include "content/download/DownloadError.h"
#include "content/download/JobFolders.h"

namespace download {

void StartBackgroundJob(const std::string& url, const char* description, std::string* tempPath,
                        GUID* jobId, IBackgroundCopyCallback* callback) {
  // Clears old values before anything can fail. If creating the job fails later, the new path
  // stays set.
  tempPath->clear();
  *jobId = GUID_NULL;
  *tempPath = MakeJobTempFileName();
  CBitsFilePair pair;
  pair.SetRemoteUrl(url.c_str());
  pair.SetLocalName(tempPath->c_str());
  CBitsJobManager manager;
  manager.AddJobFile(&pair);
  manager.CreateDownloadJob(description, jobId, callback);
}

void ReconcileJobs() {
  CBitsJobManager manager;
  CGuidArray serviceIds;
  bool currentUserOnly = false;
  manager.GetOwnJobIds(serviceIds, &currentUserOnly);
  // Other users' jobs are not visible here, so their records would look orphaned and be dropped.
  if (currentUserOnly) return;
  CAsyncJobList list;
  OpenJobList(list);
  CGuidArray recordIds;
  list.GetJobIds(recordIds);
  manager.CancelJobsNotIn(recordIds);
  list.RemoveJobsNotIn(serviceIds);
  if (list.IsDirty()) list.SaveList();
}

void GetCandidateJobIds(CBitsJobManager& manager, const GUID& jobId, CGuidArray& ids) {
  ids.RemoveAll();
  if (jobId != GUID_NULL) {
    if (!ids.Append(jobId)) RaiseError(E_OUTOFMEMORY);
    return;
  }
  manager.GetOwnJobIds(ids, nullptr);
}

void GetTransferredJobIds(CBitsJobManager& manager, const GUID& jobId, CGuidArray& ids) {
  CGuidArray candidates;
  GetCandidateJobIds(manager, jobId, candidates);
  ids.RemoveAll();
  for (int i = 0; i < candidates.count; ++i) {
    if (manager.GetJobStatus(candidates.data[i]) == BITS_JOB_TRANSFERRED) {
      if (!ids.Append(candidates.data[i])) RaiseError(E_OUTOFMEMORY);
    } else if (jobId != GUID_NULL) {
      // Only a job asked for by id must be transferred; in a full listing the others are skipped.
      RaiseError(E_INVALIDARG);
    }
  }
}

} // namespace download
