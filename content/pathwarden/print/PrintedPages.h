#pragma once
// What a package's "PC" layout says about printing: the files of its pages, and the printed
// page images (picture members of the package) of one page. [any thread]

#include "content/navigation/PackageLayoutAccess.h"

#include <optional>
#include <string>
#include <vector>

namespace navigation {

/// The FileName of every page node, in document order; none when the layout cannot be read.
std::optional<std::vector<std::string>> PackagePageFiles(PackageLayoutAccess& access, const std::string& guid);

/// The FileName of each printed page image of the included page `page`, in document order;
/// none when the layout cannot be read.
std::optional<std::vector<std::string>> PrintedPageImages(PackageLayoutAccess& access, const std::string& guid,
                                                          const std::string& page);

} // namespace navigation
