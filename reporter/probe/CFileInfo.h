#pragma once
// The files of a folder tree, one rendering per file: name (n), full path (N), version (V),
// creation (C), last write (W) and last access (A) times, size in bytes (S) and the path
// relative to the root (R). The walk never follows a link. [any thread]

#include "reporter/probe/CFormatter.h"

#include <string>

namespace probe {

class CFileInfo final : public CFormatter {
 public:
  /// `root`: the folder to list, the current folder when empty.
  CFileInfo(std::string root, bool recursive);

  /// For each pattern of `search` (split at ","), in order: the matching files of the root,
  /// then, when recursive, those of each sub-folder, depth first.
  void Render(const std::string& search);

  /// Whether a shell-style pattern matches a file name; a trailing ".*" also matches a name
  /// without an extension, so "*.*" matches every file.
  static bool Matches(const std::string& pattern, const std::string& name);

 private:
  void Walk(const std::string& folder, const std::string& pattern);
  void RenderFile(const std::string& folder, const std::string& name);

  std::string m_root;
  bool m_recursive;
};

} // namespace probe
