#pragma once
// Package codes name files (<code>.dpk in the download folder) and go to the download manager,
// so a code taken from a page, a download link or a server list is used only when the download
// manager takes it too: such a code cannot leave the download folder.

#include <string_view>

namespace pages {

/// Whether `code` (UTF-8) is a usable package code: letters, digits and "_", beginning and
/// ending with a letter or digit (the download manager's rule).
bool IsPackageCode(std::string_view code);

} // namespace pages
