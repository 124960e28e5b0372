/*
 * Reads the job store and changes it by read, edit and replace. Edit does all its steps under one
 * lock, so that two writers cannot lose each other's changes; Read takes no lock.
 */
#include "platform/transfer/JobStoreFile.h"

#include "platform/transfer/JobStoreFormat.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace transfer {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

JobStoreFile::JobStoreFile(std::string folder)
    : m_folder(std::move(folder)), m_path(m_folder + "/jobs.txt") {}

std::vector<JobRecord> JobStoreFile::Read() const {
  std::string bytes;
  registry::FileIdentity identity;
  if (!registry::ReadWholeFile(m_path, &bytes, &identity) || !identity.exists) return {};
  ParsedJobStore parsed = ParseJobStore(bytes);
  return parsed ? std::move(parsed.jobs) : std::vector<JobRecord>{};
}

registry::FileIdentity JobStoreFile::Identity() const { return registry::IdentityOf(m_path); }

bool JobStoreFile::Edit(const JobEdit& edit) {
  registry::FileLock lock;
  if (!lock.Acquire(m_path)) return false;
  std::string bytes;
  registry::FileIdentity identity;
  // Going on with an empty list after a failed read would replace good jobs.
  if (!registry::ReadWholeFile(m_path, &bytes, &identity)) return false;
  std::vector<JobRecord> jobs;
  bool changed = false;
  if (identity.exists) {
    ParsedJobStore parsed = ParseJobStore(bytes);
    if (parsed) {
      jobs = std::move(parsed.jobs);
    } else {
      // Keep the broken store for whoever looks into it, and go on with an empty one.
      std::fprintf(stderr, "transfer: the job store %s is broken (%s); kept as jobs.broken\n",
                   m_path.c_str(), parsed.error.c_str());
      std::rename(m_path.c_str(), (m_folder + "/jobs.broken").c_str());
      // Forces the write below even if `edit` changes nothing.
      changed = true;
    }
  }
  // Runs before `edit`, which therefore does not see expired jobs. A job ended exactly at the
  // limit is kept.
  const std::int64_t oldest = NowMs() - kEndedJobRetentionMs;
  const auto expired = std::erase_if(
      jobs, [&](const JobRecord& job) { return IsEnded(job.state) && job.endedAtMs < oldest; });
  // `edit` must stand first: after a true `changed`, the || would skip it.
  changed = edit(jobs) || changed || expired > 0;
  if (!changed) return true;
  return static_cast<bool>(registry::ReplaceFile(m_path, FormatJobStore(jobs)));
}

} // namespace transfer
