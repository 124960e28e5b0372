#pragma once
// One registry root kept in memory and persisted in its own text file. Reads bring the tree up
// to date when another process replaced the file; writes lock the file, re-read it, apply the
// change and replace the file, so concurrent writers never lose each other's changes. A file
// that cannot be parsed is never overwritten: every call on the root fails with ERROR_BADDB
// until the file is repaired or removed.
//
// A batch (the store's transactions) holds the lock from its start to its end: it re-reads the
// file once, gathers every change in memory and replaces the file once, or not at all.

#include "platform/registry/FileIo.h"
#include "platform/registry/KeyNode.h"
#include "platform/registry/Result.h"

#include <functional>
#include <memory>
#include <string>

namespace registry {

/// A persisted root. Not thread-safe: the store calls it under its mutex.
class RootFile {
 public:
  /// The root called `rootName` ("HKEY_CURRENT_USER") stored in the file at `path`.
  RootFile(std::string rootName, std::string path);

  /// Reloads the tree when the file changed since it was last read. Fails with ERROR_BADDB
  /// (message with file and line) while the file is broken, or with a read error.
  Result Refresh();

  /// The tree as last read or written; valid after a successful Refresh or Modify.
  const KeyNode& Tree() const { return m_tree; }

  /// A change to the tree: returns ERROR_SUCCESS or a code, sets `*changed` when it changed
  /// anything (nothing is written otherwise).
  using Change = std::function<LONG(KeyNode& root, bool* changed)>;

  /// Locks the file, re-reads it, applies `change` and, when it succeeded and changed the
  /// tree, replaces the file. Returns the change's code, ERROR_BADDB for a broken file or a
  /// lock, read or write error (then the file is unchanged).
  Result Modify(const Change& change);

  /// The file that holds this root.
  const std::string& Path() const { return m_path; }

  /// Starts a batch: locks the file and re-reads it. Until EndBatch, Modify changes only the
  /// tree in memory and Refresh keeps it (no other process can replace the file meanwhile).
  /// A lock, read or parse failure is returned here and by every call on the root until
  /// EndBatch; nothing of the root is written then.
  Result BeginBatch();

  /// ERROR_SUCCESS unless a change of the batch failed after altering the tree; then the
  /// failure, and the batch must not be written.
  const Result& BatchIntact() const { return m_poison; }

  /// Writes the batch's tree to a temporary file beside the file when the batch changed it.
  Result StageBatch();

  /// Renames the staged file (if any) over the file.
  Result PublishBatch();

  /// Ends the batch: removes a staged file that was not published, forgets the tree when it
  /// holds changes that were not written (it is read again on next use) and unlocks the file.
  void EndBatch();

  ~RootFile();

 private:
  Result Load();

  std::string m_rootName;
  std::string m_path;
  KeyNode m_tree;
  FileIdentity m_identity;
  bool m_loaded = false;
  Result m_broken;

  // The batch: the lock it holds, how it began, whether a change failed part way, whether
  // the tree holds changes the file lacks, and the temporary file written at commit.
  std::unique_ptr<FileLock> m_batchLock;
  Result m_batchState;
  Result m_poison;
  bool m_dirty = false;
  std::string m_staged;
};

}  // namespace registry
