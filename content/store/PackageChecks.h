#pragma once
// The checks of a package archive that the store runs on its members: the whole-package
// verification against the manifest's digests, and the first member of a zipped document.

#include "content/store/PackageArchive.h"
#include "platform/com/HResult.h"

#include <string>
#include <vector>

namespace store {

/// Checks that every file the manifest of `archive` lists is a plain, safely named member
/// whose bytes inflate to their header's size and CRC and whose MD5 digest text equals the
/// manifest's CryptographicHash exactly. S_OK, or kPackageMissing with `reason` naming the
/// member and what is wrong; the first fault ends the check. [one thread per archive]
HRESULT VerifyArchive(const PackageArchive& archive, std::string& reason);

/// The bytes of member 0 of `archive`. S_OK; kPackageMissing with `reason` when the archive has
/// no member, member 0 is a folder or a link, or its bytes fail their checks.
HRESULT ReadFirstMember(const PackageArchive& archive, std::vector<std::uint8_t>& bytes,
                        std::string& reason);

} // namespace store
