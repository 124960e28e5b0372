#pragma once
// The open key handles of this process and how a handle and a path name a key.

#include "platform/registry/Store.h"
#include "platform/registry/WinReg.h"

#include <string>
#include <vector>

/// What an open handle stands for: the key's path and the access it was opened with.
struct RegKey {
  registry::KeyPath path;
  REGSAM access = 0;
};

namespace registry::detail {

/// A new handle for `path` with `access`. [any thread]
HKEY OpenHandle(KeyPath path, REGSAM access);

/// Closes `key`; false when it is not an open handle. Predefined handles stay open.
/// [any thread]
bool CloseHandle(HKEY key);

/// A key named by a handle and a subkey path.
struct ResolvedKey {
  /// ERROR_SUCCESS, ERROR_INVALID_HANDLE for a handle that is not open, or
  /// ERROR_INVALID_PARAMETER for a malformed path; the other fields hold only on success.
  LONG code = ERROR_SUCCESS;
  KeyPath base;                  ///< the handle's key
  std::vector<std::string> sub;  ///< the subkey's names (none for a null subkey)
  REGSAM access = 0;             ///< the handle's access (KEY_ALL_ACCESS when predefined)

  /// The named key: base followed by sub.
  KeyPath Joined() const;
};

/// Resolves `key` and `subKey` (nullptr: the key itself). [any thread]
ResolvedKey Resolve(HKEY key, const char* subKey);

}  // namespace registry::detail
