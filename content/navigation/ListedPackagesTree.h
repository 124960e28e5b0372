#pragma once
// The package tree cut down to the packages in the package list.

#include "content/schema/XmlDocument.h"

#include <functional>
#include <string>

namespace navigation {

/// Whether the package of a package code is in the package list.
using IsListedCode = std::function<bool(const std::string& packageCode)>;

/// A copy of `packageTree` in a document of its own, keeping every listed package, every
/// group (and page or element node) that holds one, and nothing else of those kinds; the root
/// always stays. Throws schema::DomError when the copy cannot be made.
schema::XmlDocumentPtr ListedPackagesTree(const xmlNode* packageTree, const IsListedCode& isListed);

} // namespace navigation
