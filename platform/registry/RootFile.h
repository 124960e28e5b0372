#pragma once
// One registry root kept in memory and persisted in its own text file. Reads bring the tree up
// to date when another process replaced the file; writes lock the file, re-read it, apply the
// change and replace the file, so concurrent writers never lose each other's changes. A file
// that cannot be parsed is never overwritten: every call on the root fails with ERROR_BADDB
// until the file is repaired or removed.

#include "platform/registry/FileIo.h"
#include "platform/registry/KeyNode.h"
#include "platform/registry/Result.h"

#include <functional>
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

 private:
  Result Load();

  std::string m_rootName;
  std::string m_path;
  KeyNode m_tree;
  FileIdentity m_identity;
  bool m_loaded = false;
  Result m_broken;
};

}  // namespace registry
