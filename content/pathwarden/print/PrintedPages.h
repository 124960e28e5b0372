#pragma once
// What a package's "PC" layout says about printing: the files of its pages, and the printed
// page images (picture members of the package) of one page. [any thread]

#include "content/navigation/PackageLayoutAccess.h"

#include <optional>
#include <string>
#include <vector>

namespace pathwarden {

/// The FileName of every page node, in document order; none when the layout cannot be read.
std::optional<std::vector<std::string>> PackagePageFiles(navigation::PackageLayoutAccess& access, const std::string& guid);

/// The FileName of each printed page image of the included page `page`, in document order;
/// none when the layout cannot be read.
std::optional<std::vector<std::string>> PrintedPageImages(navigation::PackageLayoutAccess& access, const std::string& guid,
                                                          const std::string& page);

} // namespace pathwarden
