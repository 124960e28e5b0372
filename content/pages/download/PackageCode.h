#pragma once
// Package codes name files (<code>.dpk in the download folder), so a code taken from a page,
// a download link or a server list is used only when it cannot leave that folder.

#include <string_view>

namespace pages {

/// Whether `code` is a usable package code: one or more of A-Z, a-z, 0-9, '_', '.' and '-',
/// and not "." or "..".
bool IsPackageCode(std::string_view code);

} // namespace pages
