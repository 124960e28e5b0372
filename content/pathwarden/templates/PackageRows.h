#pragma once
// The rows that page sections write for one library package.

#include "platform/com/Variant.h"

#include <optional>
#include <string>

struct ILibraryPackage;

namespace pathwarden {

class ScriptDataBlock;

/// A string getter's answer for `package`; none when it fails.
std::optional<std::u16string> ReadPackageText(ILibraryPackage& package, HRESULT (ILibraryPackage::*getter)(BSTR*));

/// The authors of a package's author value: "N/A" for an empty value, an array's strings
/// joined with "," ("N/A" when that is empty), an empty text for any other value.
std::u16string JoinAuthorList(const VARIANT& authors);

/// Appends link (the library view of the package), title and authors; false (nothing
/// appended) when the title or the GUID cannot be read.
bool AppendPackageRow(ScriptDataBlock& block, ILibraryPackage& package);

/// Appends link (the first page; for a package not installed the page script's preview
/// download of its code), title (empty when it cannot be read) and "Play"; nothing when
/// neither link can be made.
void AppendRecentRow(ScriptDataBlock& block, ILibraryPackage& package);

} // namespace pathwarden
