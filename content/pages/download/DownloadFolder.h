#pragma once
// Where downloaded package files go: the setting "Installation"/"PackageInstallPath", or the
// program's packages folder when that setting is empty.

#include <string>

namespace pages {

/// The download folder, without a trailing '/'.
std::string PackageDownloadFolder();

} // namespace pages
