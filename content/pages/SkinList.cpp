/*
 * Looks one folder level deep and keeps a sub-folder only when both skin files are regular files;
 * a folder that cannot be opened sets the error code, and the list stays empty.
 */
#include "content/pages/SkinList.h"

#include "shared/files/FilePaths.h"

#include <filesystem>
#include <system_error>

namespace pages {

std::vector<SkinRecord> ListSkins(const std::string& skinsFolder) {
  std::vector<SkinRecord> skins;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(skinsFolder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.' || !entry.is_directory(error)) continue;
    const std::string folder = entry.path().string();
    SkinRecord skin{folder + "/menu.xml", folder + "/skin.xml", name};
    if (files::IsRegularFile(skin.menuFile) && files::IsRegularFile(skin.skinFile)) skins.push_back(std::move(skin));
  }
  return skins;
}

} // namespace pages
