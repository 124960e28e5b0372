#pragma once
// The installed skins: the sub-folders of the "Skins" folder beside the manager's module that
// hold both a skin definition (skin.xml) and its menu file (menu.xml).

#include <string>
#include <vector>

namespace pages {

struct SkinRecord {
  std::string menuFile;
  std::string skinFile;
  std::string name;  ///< the folder's name
};

/// The skins below `skinsFolder`, in the order the file system lists the folders; folders
/// whose names begin with "." and folders lacking either file are left out. Empty when the
/// folder does not exist.
std::vector<SkinRecord> ListSkins(const std::string& skinsFolder);

} // namespace pages
