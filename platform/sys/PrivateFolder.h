#pragma once
// Folders that only the current user can reach: created with mode 0700, and refused when
// they exist but are no folder (a symbolic link included) or belong to another user.

#include <string>

namespace sys {

/// A path, or why none could be given.
struct PathResult {
  std::string path;  ///< the path when it succeeded
  std::string error; ///< what went wrong, with the path; empty on success

  explicit operator bool() const { return error.empty(); }
};

/// Makes sure `path` (its parent must exist) is a folder of the effective user with no access
/// for group or others: creates it with mode 0700, or takes away group and other permissions
/// of an existing folder of ours. Fails when it is not a folder, is a symbolic link, belongs
/// to another user, or cannot be created. [any thread]
PathResult EnsurePrivateFolder(const std::string& path);

} // namespace sys
