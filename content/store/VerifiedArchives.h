#pragma once
// What verifying a package archive found, remembered by the archive file's version (device,
// inode, size, modification time): the installer verifies an archive off the user-interface
// thread first, and the package store it then installs through finds the outcome instead of
// inflating every member again. A changed file is another version and is verified anew.

#include "platform/com/HResult.h"
#include "platform/registry/FileIo.h"

#include <optional>
#include <string>

namespace store {

struct VerifyOutcome {
  HRESULT result = S_OK;
  std::string reason;  ///< why it failed; empty on success
};

/// The outcome remembered for the archive at `path` as the file is now, if any. [any thread]
std::optional<VerifyOutcome> FindVerifiedArchive(const std::string& path);

/// Remembers `outcome` for the archive at `path` when the file is still the version `before`
/// (taken before the verification began); the oldest of many outcomes is forgotten.
/// [any thread]
void RememberVerifiedArchive(const std::string& path, const registry::FileIdentity& before,
                             const VerifyOutcome& outcome);

} // namespace store
