#pragma once
// Reading a package's properties for display: a property that cannot be read shows as empty
// text, "N/A" or false, so one missing value never hides the rest. [any thread]

#include "content/library/ILibraryPackage.h"
#include "content/navigation/BstrText.h"

#include <string>

namespace pages {

/// The text that a property shows when it is missing or cannot be read.
inline constexpr char kNotAvailable[] = "N/A";

/// The text a string getter gives (`read` fills a BSTR*); empty when it fails.
template <typename Read>
std::string ReadPackageText(Read read) {
  navigation::OwnedBstr text;
  return SUCCEEDED(read(text.Out())) ? text.Text() : std::string();
}

/// The text of a package property: an empty value gives `missing`; an array gives its strings
/// joined by `separator` (`missing` when that is empty); any other value the empty text.
std::string VariantToDisplayText(const VARIANT& value, const std::string& separator, const std::string& missing);

/// A list-valued property (author, artist ...) joined by ","; "N/A" when missing or unreadable.
std::string ReadDisplayProperty(ILibraryPackage& package, HRESULT (ILibraryPackage::*read)(VARIANT*));

/// A flag property (purchased, public domain, book); false when unreadable.
bool ReadPackageFlag(ILibraryPackage& package, HRESULT (ILibraryPackage::*read)(LONG*));

} // namespace pages
