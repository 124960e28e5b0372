/*
 * Reads the setting anew at each call, then strips trailing slashes from either source; a folder
 * of just "/" keeps its slash.
 */
#include "content/pages/download/DownloadFolder.h"

#include "shared/settings/FileLocations.h"
#include "shared/settings/Settings.h"

namespace pages {

std::string PackageDownloadFolder() {
  std::string folder = settings::ReadSettingText(L"Installation", L"PackageInstallPath", "");
  if (folder.empty()) folder = settings::GetPackagesFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

} // namespace pages
