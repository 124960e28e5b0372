/*
 * Provides the private "atemp" folder and deletes files by two routes: by the .tmp extension, or
 * by the paths recorded in maps. Both clean-ups take the folder as an argument and do not report a
 * file that could not be deleted.
 */
#include "app/settings/TempFolder.h"

#include "platform/sys/FileInside.h"
#include "platform/sys/PrivateFolder.h"
#include "platform/sys/TempPath.h"

#include <filesystem>

#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

std::string GetTempFolder() {
  const sys::PathResult base = sys::UserTempFolder();
  if (!base) return {};
  const sys::PathResult folder = sys::EnsurePrivateFolder(base.path + "/atemp");
  return folder ? folder.path : std::string();
}

void DeleteTempFiles(const std::string& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::error_code status;
    // is_regular_file follows links, so the link test is needed as well; without it a link to a
    // regular file would pass.
    if (entry.is_symlink(status) || !entry.is_regular_file(status)) continue;
    if (entry.path().extension() == ".tmp") fs::remove(entry.path(), status);
  }
}

void RemoveRegisteredTempFiles(std::vector<std::map<std::string, std::string>>& maps,
                               const std::string& folder) {
  while (!maps.empty()) {
    std::map<std::string, std::string> map = std::move(maps.front());
    maps.erase(maps.begin());
    // Without a folder the maps are still dropped, but nothing is deleted.
    if (folder.empty()) continue;
    for (const auto& [recorded, copy] : map)
      if (sys::IsRegularFileInside(recorded, folder)) ::unlink(recorded.c_str());
  }
}

} // namespace app
