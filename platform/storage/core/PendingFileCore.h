#pragma once
// PendingFileCore: the temporary file beside a target that replaces the target only when it is
// published (flushed to disk, then renamed over the target), so a failure at any point leaves
// the old file as it was. Dropped unpublished, the temporary file is removed. Results are errno
// values, for the libraries that wrap it in their own result codes.

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace storage::core {

/// How a target's temporary files are named, and how one that a killed save left behind is told
/// from one that a save still writes.
enum class TemporaryNaming {
  /// "." + the target's name + "." + six unique characters; a live save holds a lock on it.
  kLockedUnique,
  /// The target's name + ".tmp-" + the writing process's id, one per process (its writers take
  /// turns); it is stale once that process has ended.
  kProcessId,
};

/// Whether publishing a pending file also makes its rename durable at once, or leaves that to
/// the caller, which publishes several files of a folder and flushes the folder once after them
/// (SyncFolderOf).
enum class FolderSync { kNow, kByCaller };

class PendingFileCore {
 public:
  PendingFileCore() = default;
  PendingFileCore(const PendingFileCore&) = delete;
  PendingFileCore& operator=(const PendingFileCore&) = delete;
  PendingFileCore(PendingFileCore&& other) noexcept;
  PendingFileCore& operator=(PendingFileCore&& other) noexcept;
  /// Closes the descriptor and removes the temporary file unless it was published or released.
  ~PendingFileCore();

  /// Creates an empty temporary file in `target`'s folder, named as `naming` says, with the
  /// target's permissions (or `newFileMode` for a new file), first removing the target's
  /// temporary files that a killed save left behind. 0, or the errno of the failure. [any thread]
  int Create(const std::filesystem::path& target, mode_t newFileMode, TemporaryNaming naming);

  /// The open read-write descriptor of the temporary file (-1 before Create).
  int Descriptor() const { return m_fd; }
  const std::filesystem::path& TemporaryPath() const { return m_temp; }
  const std::filesystem::path& Target() const { return m_target; }

  /// Starts writing what the temporary file holds to disk without waiting (StartWriteBack), so
  /// that a later Flush waits less. [any thread]
  void StartWriteBack() const;

  /// Flushes the temporary file to disk now, so that Publish need not; nothing may be written
  /// to it after. 0, or the errno of the failure. [any thread]
  int Flush();

  /// Flushes the temporary file (unless Flush did), renames it over the target and makes the
  /// rename durable (or leaves that to the caller, as `folderSync` says). The descriptor stays
  /// open on what is now the target. 0, or the errno of the failure, in which case the target
  /// is unchanged.
  int Publish(FolderSync folderSync = FolderSync::kNow);

  /// As Publish, but only where no file of the target's name exists: the temporary file is
  /// linked in under the target's name in one step, then its own name goes. EEXIST when the
  /// target exists; the target is unchanged on failure.
  int PublishNew();

  /// Flushes the temporary file and closes it, leaving it in place for PublishTemporary; its
  /// path is returned and this object forgets it. 0, or the errno of the flush (the temporary
  /// file then goes with this object).
  int Release(std::filesystem::path& temporary);

  bool Published() const { return m_published; }

  /// Whether `candidate` names a temporary file of `target` under `naming`. [any thread]
  static bool IsTemporaryOf(const std::filesystem::path& target, const std::filesystem::path& candidate,
                            TemporaryNaming naming);

 private:
  enum class Placement { kReplace, kOnlyNew };
  /// Flushes the temporary file and puts it under the target's name as `placement` says.
  int PutInPlace(Placement placement, FolderSync folderSync);
  void Drop();

  std::filesystem::path m_target;
  std::filesystem::path m_temp;
  int m_fd = -1;
  bool m_published = false;
  bool m_flushed = false; ///< by Flush, since Create
};

/// Keeps the temporary files of a family of targets in one folder swept while it lives, for a
/// store that owns those files and saves many of them: made, it removes the unique temporary
/// files (TemporaryNaming::kLockedUnique) that killed saves left there of every target whose
/// name starts with `namePrefix`, with one look through the folder; while it lives, a pending
/// file of such a target is created without looking through the folder again. Only a save
/// killed in another process meanwhile leaves a file behind, which the next keeper removes.
/// Keepers of one folder and prefix may overlap. [any thread]
class SweptFamily {
 public:
  SweptFamily(const std::filesystem::path& folder, std::string namePrefix);
  SweptFamily(const SweptFamily&) = delete;
  SweptFamily& operator=(const SweptFamily&) = delete;
  ~SweptFamily();

 private:
  std::filesystem::path m_folder;
  std::string m_prefix;
};

/// Renames a released temporary file over `target` and makes the rename durable. 0, or the
/// errno of the rename (the temporary file is then removed and `target` is unchanged).
int PublishTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target);

} // namespace storage::core
