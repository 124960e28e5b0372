#pragma once
// What the job store keeps of one job and its files. Text is UTF-8.

#include "platform/transfer/BackgroundCopy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace transfer {

/// One file of a job.
struct FileRecord {
  std::string remoteUrl;  ///< http or https
  std::string localName;  ///< absolute path where the file appears at Complete
  std::uint64_t bytesTotal = BG_SIZE_UNKNOWN;
  std::uint64_t bytesTransferred = 0;
  std::string validator;  ///< "etag:<value>" or "date:<Last-Modified>", empty when none
  bool done = false;      ///< the whole file is in its partial file

  friend bool operator==(const FileRecord&, const FileRecord&) = default;
};

/// One job.
struct JobRecord {
  GUID id;
  std::string displayName;
  std::string description;
  BG_JOB_STATE state = BG_JOB_STATE_SUSPENDED;
  ULONG notifyFlags = BG_NOTIFY_JOB_TRANSFERRED | BG_NOTIFY_JOB_ERROR;
  HRESULT errorCode = S_OK;
  BG_ERROR_CONTEXT errorContext = BG_ERROR_CONTEXT_NONE;
  std::int64_t retryAtMs = 0;  ///< wall-clock time (ms since 1970) of the next try after a transient error
  std::int64_t endedAtMs = 0;  ///< when the job was completed or cancelled
  std::vector<FileRecord> files;

  friend bool operator==(const JobRecord&, const JobRecord&) = default;
};

/// Completed and cancelled jobs stay findable by id for a while, but are not listed.
inline bool IsEnded(BG_JOB_STATE state) {
  return state == BG_JOB_STATE_ACKNOWLEDGED || state == BG_JOB_STATE_CANCELLED;
}

} // namespace transfer
