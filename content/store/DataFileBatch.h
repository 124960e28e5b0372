#pragma once
// Data files written as one batch: each is written whole to a temporary file beside its target
// at once, and all of them replace their targets when the batch is published, each flushed to
// disk before its rename and each folder flushed once after the renames. A writer of many files
// waits for the disk once per batch instead of twice per file, and every target is still either
// as it was or wholly replaced, whenever the process dies.

#include "platform/com/Stream.h"
#include "platform/storage/PendingFile.h"

#include <string>
#include <vector>

namespace store {

class DataFileBatch {
 public:
  DataFileBatch() = default;
  DataFileBatch(const DataFileBatch&) = delete;
  DataFileBatch& operator=(const DataFileBatch&) = delete;
  /// Drops what was not published: the temporary files go and the targets stay as they were.
  ~DataFileBatch() = default;

  /// Writes the whole content of `stream` as the next content of the file at `path`, pending
  /// until Publish; a pending write of the same path gives way to it. The codes of
  /// WriteStreamToFile with overwrite set, up to the publication; on failure an earlier
  /// pending write of the path stays. [any thread, one at a time]
  HRESULT Write(const std::string& path, IStream* stream);

  /// Puts the pending files in place in the order they were written. S_OK, or the first
  /// failure (the codes of storage::PendingFile::Publish), which leaves that file and the ones
  /// after it pending and their targets as they were. [any thread, one at a time]
  HRESULT Publish();

  /// How many files wait to be published.
  std::size_t PendingCount() const { return m_pending.size(); }

 private:
  std::vector<storage::PendingFile> m_pending; ///< in the order written, one per target
};

} // namespace store
