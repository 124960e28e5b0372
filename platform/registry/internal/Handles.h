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

/// The key of `key` into `*base` and its access into `*access` (optional), and the names of
/// `subKey` (nullptr: none) into `*sub`. ERROR_INVALID_HANDLE for a handle that is not open,
/// ERROR_INVALID_PARAMETER for a malformed path. [any thread]
LONG Resolve(HKEY key, const char* subKey, KeyPath* base, std::vector<std::string>* sub,
             REGSAM* access);

}  // namespace registry::detail
