// The installed skins: folders with both files, in a scratch "Skins" folder.
#include "content/pages/SkinList.h"

#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pages {
namespace {

TEST(SkinList, OnlyFoldersWithSkinAndMenuFilesAreSkins) {
  sys::test::TestFolder folder;
  const std::filesystem::path skins = folder.Path() + "/Skins";
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // on disk before the skins are listed.
  const auto make = [&](const std::string& name, bool skin, bool menu) {
    std::filesystem::create_directories(skins / name);
    if (skin) std::ofstream(skins / name / "skin.xml") << "<skin/>";
    if (menu) std::ofstream(skins / name / "menu.xml") << "<NERBMENUSCRIPT/>";
  };
  make("Night", true, true);
  make("Day", true, true);
  // Has both files and is still left out, because its name starts with a dot.
  make(".Hidden", true, true);
  make("NoMenu", true, false);
  make("NoSkin", false, true);
  std::ofstream(skins / "loose.xml") << "<skin/>";

  std::vector<SkinRecord> found = ListSkins(skins.string());
  // Folder listings come in no fixed order, so the records are sorted by name before they are
  // checked by index.
  std::ranges::sort(found, {}, &SkinRecord::name);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "Day");
  EXPECT_EQ(found[1].name, "Night");
  EXPECT_EQ(found[1].skinFile, (skins / "Night" / "skin.xml").string());
  EXPECT_EQ(found[1].menuFile, (skins / "Night" / "menu.xml").string());
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(ListSkins(folder.Path() + "/missing").empty());
}

} // namespace
} // namespace pages
