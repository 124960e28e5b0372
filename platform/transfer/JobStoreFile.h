#pragma once
// The job store on disk: "jobs.txt" in the service's folder, read whole and replaced whole
// (temporary file, fsync, rename) under an advisory lock, so that the processes of the user
// share it and a kill at any moment leaves the old or the new store.

#include "platform/registry/FileIo.h"
#include "platform/transfer/JobRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace transfer {

/// A change to the jobs; returns true when it changed them (then they are written).
using JobEdit = std::function<bool(std::vector<JobRecord>& jobs)>;

class JobStoreFile {
 public:
  /// The store in `folder` (which must exist).
  explicit JobStoreFile(std::string folder);

  /// Reads the jobs without taking the lock: the file is only ever renamed into place, so a
  /// read always sees one whole version. A broken store reads as no jobs (it is moved aside
  /// at the next Edit). [any thread]
  std::vector<JobRecord> Read() const;

  /// Takes the lock, reads, runs `edit` and writes the result when it reports a change; jobs
  /// ended longer ago than the retention are dropped on the way. A broken store is kept as
  /// "jobs.broken" and replaced by an empty one. Returns false when the store cannot be
  /// written (the old one stays). Exceptions of `edit` pass through after the lock is freed.
  /// [any thread]
  bool Edit(const JobEdit& edit);

  /// The identity of the store file now, to notice changes cheaply. [any thread]
  registry::FileIdentity Identity() const;

  const std::string& Folder() const { return m_folder; }

 private:
  std::string m_folder;
  std::string m_path;
};

/// How long completed and cancelled jobs stay findable by id (milliseconds).
inline constexpr std::int64_t kEndedJobRetentionMs = 24 * 3600 * 1000;

/// Wall-clock milliseconds since 1970. [any thread]
std::int64_t NowMs();

} // namespace transfer
