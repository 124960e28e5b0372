#pragma once
// File helpers shared by the registry store and the ini files: whole-file reads with the
// identity of what was read, crash-safe replacement (temporary file, fsync, rename) and an
// advisory lock file.

#include "platform/registry/Result.h"

#include <ctime>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace registry {

/// Which version of a file was seen: a rename, a rewrite or a resize changes it.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  /// True when both describe the same version of the file.
  bool operator==(const FileIdentity& other) const;
};

/// The identity of the file at `path` now (exists false when it is missing). [any thread]
FileIdentity IdentityOf(const std::string& path);

/// Reads the whole file at `path` into `*bytes` and its identity into `*identity`. A missing
/// file gives success with `identity->exists` false and no bytes. Errors: ERROR_ACCESS_DENIED,
/// ERROR_CANTREAD. [any thread]
Result ReadWholeFile(const std::string& path, std::string* bytes, FileIdentity* identity);

/// Replaces the file at `path` with `bytes`: writes "<path>.tmp-<pid>" beside it, fsyncs it,
/// renames it over `path` and fsyncs the folder, creating missing folders first (mode 0700);
/// a new file gets mode 0600, a replaced one keeps its permissions.
/// On failure the old file is unchanged and the temporary file removed. Errors:
/// ERROR_ACCESS_DENIED, ERROR_CANTWRITE. [any thread]
Result ReplaceFile(const std::string& path, std::string_view bytes);

/// The first half of ReplaceFile: writes `bytes` to "<path>.tmp-<pid>" (missing folders
/// created first) and fsyncs it; `*temporary` receives its name. The temporary files of
/// `path` whose process has ended (a write killed half-way) are removed first. On failure
/// nothing is left behind. [any thread]
Result WriteTemporary(const std::string& path, std::string_view bytes, std::string* temporary);

/// The second half: renames `temporary` over `path` and fsyncs the folder; on failure the
/// temporary file is removed and `path` is unchanged. [any thread]
Result PublishTemporary(const std::string& temporary, const std::string& path);

/// Creates `folder` and its missing parents with mode 0700. [any thread]
Result MakeFolders(const std::string& folder);

/// An exclusive advisory lock (flock) on "<path>.lock", held while the object lives. Each
/// lock opens its own descriptor, so it excludes other processes and other locks of this one.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  /// Waits for the lock that guards `path`, creating the folder and lock file when missing.
  /// Errors: ERROR_ACCESS_DENIED, ERROR_CANTWRITE. [any thread]
  Result Acquire(const std::string& path);

 private:
  int m_fd = -1;
};

}  // namespace registry
