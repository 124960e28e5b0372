#pragma once
// The SAX reading of PackageList.xml: every element start goes to the package list's handler.

#include <string>

namespace library {
class CPackageList;
}

namespace library::internal {

/// Parses `bytes` (handed to the parser unchanged; no entity substitution, no DTD, no network)
/// and calls `list.StartElement` for each element. False when the bytes are not well-formed.
bool ParsePackageListXml(const std::string& bytes, CPackageList& list);

} // namespace library::internal
