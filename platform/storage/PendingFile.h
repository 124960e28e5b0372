#pragma once
// PendingFile: a temporary file beside a target file that replaces the target only when it is
// published (flushed to disk, then renamed over the target), so a failure at any point leaves
// the old file as it was. Dropped unpublished, the temporary file is removed.

#include "platform/com/HResult.h"
#include "platform/storage/core/PendingFileCore.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace storage {

class PendingFile {
 public:
  PendingFile() = default;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  PendingFile(PendingFile&& other) noexcept = default;
  PendingFile& operator=(PendingFile&& other) noexcept = default;
  /// Closes the descriptor and removes the temporary file unless it was published.
  ~PendingFile() = default;

  /// Creates an empty temporary file in `target`'s folder with the target's permissions (or
  /// 0644 for a new file), first removing the target's temporary files that no live pending
  /// file holds (left by a save that was killed). S_OK, or STG_E_PATHNOTFOUND / STG_E_ACCESSDENIED /
  /// STG_E_WRITEFAULT. [any thread]
  HRESULT Create(const std::filesystem::path& target);

  /// The open read-write descriptor of the temporary file (-1 before Create).
  int Descriptor() const { return m_core.Descriptor(); }

  /// Appends all of `bytes` at the descriptor's position. S_OK, or STG_E_WRITEFAULT /
  /// STG_E_MEDIUMFULL / STG_E_ACCESSDENIED (also the test fault of
  /// storage::testing::FailWritesAfter, counted over this file's writes). [any thread]
  HRESULT Write(std::span<const std::uint8_t> bytes);
  /// The same at `offset`, leaving the descriptor's position where it was. [any thread]
  HRESULT WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset);

  /// Starts writing what the temporary file holds to disk without waiting for it, so that the
  /// Flush of several files started alike waits for the disk once for all. [any thread]
  void StartWriteBack() const { m_core.StartWriteBack(); }

  /// Flushes the temporary file to disk now, so that Publish need not; nothing may be written
  /// to it after. S_OK, or STG_E_WRITEFAULT / STG_E_MEDIUMFULL / STG_E_ACCESSDENIED. [any thread]
  HRESULT Flush();

  /// Flushes the temporary file (unless Flush did), renames it over the target and makes the rename durable (or
  /// leaves that to the caller, which then flushes the folder with core::SyncFolderOf).
  /// The descriptor stays open on what is now the target. S_OK, or STG_E_WRITEFAULT /
  /// STG_E_MEDIUMFULL / STG_E_ACCESSDENIED, in which case the target is unchanged.
  HRESULT Publish(core::FolderSync folderSync = core::FolderSync::kNow);

  /// The file this one replaces when it is published.
  const std::filesystem::path& Target() const { return m_core.Target(); }

  /// As Publish, but only where no file of the target's name exists: the temporary file is
  /// linked in under the target's name in one step, then its own name goes. S_OK, or
  /// STG_E_FILEALREADYEXISTS when the target exists, else the codes of Publish; the target is
  /// unchanged on failure.
  HRESULT PublishNew();

  bool Published() const { return m_core.Published(); }

  /// Whether `candidate` names a temporary file of `target` (live or left by a killed save),
  /// so that a reader can find a file while it is being written. [any thread]
  static bool IsTemporaryOf(const std::filesystem::path& target, const std::filesystem::path& candidate);

 private:
  core::PendingFileCore m_core;
  std::uint64_t m_written = 0;  ///< bytes written through Write and WriteAt, for the test fault
};

} // namespace storage
