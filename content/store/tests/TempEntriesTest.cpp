// Temporary entries of the store and their clean-up: only entries nobody holds go, links go
// without their targets, and unrelated files stay.
#include "content/store/TempEntries.h"
#include "content/store/tests/StoreFixture.h"
#include "content/store/tests/TestPackage.h"

#include <filesystem>
#include <regex>
#include <sys/stat.h>

namespace store {
namespace {

namespace fs = std::filesystem;

using TempFiles = testing::StoreFixture;

// The inner block is the lifetime under test: when the two objects go, their entries must go from
// the disk. The file written into the folder makes sure that a folder with contents is removed as
// well.
TEST_F(TempFiles, EntriesAreNamedByThePrefixAndGoWithTheirObject) {
  std::string error;
  std::string filePath, folderPath;
  {
    std::optional<TempEntry> file = TempEntry::Create(TempKind::File, error);
    std::optional<TempEntry> folder = TempEntry::Create(TempKind::Folder, error);
    ASSERT_TRUE(file && folder) << error;
    filePath = file->Path();
    folderPath = folder->Path();
    EXPECT_NE(filePath, folderPath);
    // The prefix is followed by exactly four upper-case hex digits, as in Zol0A3F.tmp.
    const std::regex name("Zol[0-9A-F]{4}\\.tmp");
    EXPECT_TRUE(std::regex_match(fs::path(filePath).filename().string(), name)) << filePath;
    EXPECT_EQ(fs::path(filePath).parent_path().string(), TempFolder());
    EXPECT_TRUE(fs::is_regular_file(filePath));
    EXPECT_TRUE(fs::is_directory(folderPath));
    testing::WriteBytes(folderPath + "/inside.bin", "x");
  }
  EXPECT_FALSE(fs::exists(filePath));
  EXPECT_FALSE(fs::exists(folderPath));
}

TEST_F(TempFiles, CleanUpKeepsHeldEntriesAndUnrelatedFiles) {
  const std::string temp = TempFolder();
  std::string error;
  // Both objects have to stay alive until the end of the test, because being held is what protects
  // their entries from the clean-up.
  std::optional<TempEntry> heldFile = TempEntry::Create(TempKind::File, error);
  std::optional<TempEntry> heldFolder = TempEntry::Create(TempKind::Folder, error);
  ASSERT_TRUE(heldFile && heldFolder) << error;

  testing::WriteBytes(temp + "/Zol0001.tmp", "leftover");
  testing::WriteBytes(temp + "/Zol0002.tmp", "read-only leftover");
  ::chmod((temp + "/Zol0002.tmp").c_str(), 0400);
  // This leftover is hard to remove: its middle folder gets mode 0500, and without write
  // permission an ordinary user cannot delete what lies inside. The clean-up has to deal with the
  // permissions before it can empty the tree.
  fs::create_directories(temp + "/Zol0003.tmp/deeper/deepest");
  testing::WriteBytes(temp + "/Zol0003.tmp/deeper/deepest/file.bin", "x");
  ::chmod((temp + "/Zol0003.tmp/deeper/deepest/file.bin").c_str(), 0400);
  ::chmod((temp + "/Zol0003.tmp/deeper").c_str(), 0500);
  testing::WriteBytes(temp + "/other.txt", "not ours");
  testing::WriteBytes(temp + "/Zo0004.tmp", "not our prefix");
  // A link named like ours that points at a folder of someone's files.
  fs::create_directories(PathOf("target"));
  testing::WriteBytes(PathOf("target/precious.txt"), "keep me");
  // The link's own name matches the pattern, so the link must go, but following it would delete
  // precious.txt outside the temporary folder.
  fs::create_directory_symlink(PathOf("target"), temp + "/Zol0005.tmp");

  DeleteTempFiles(temp);

  std::vector<std::string> left = TempEntries();
  // Directory order is unspecified and the held names are not known beforehand, so both lists are
  // sorted before they are compared.
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {fs::path(heldFile->Path()).filename().string(),
                                       fs::path(heldFolder->Path()).filename().string(), "Zo0004.tmp",
                                       "other.txt"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(testing::ReadBytes(PathOf("target/precious.txt")), "keep me");

  // A new store object cleans up the same way.
  testing::WriteBytes(temp + "/Zol0006.tmp", "leftover");
  com::MakeObject<CSecurityOb>();
  EXPECT_FALSE(fs::exists(temp + "/Zol0006.tmp"));
  // The held file has now survived two clean-ups, one called directly and one run by a store
  // object.
  EXPECT_TRUE(fs::exists(heldFile->Path()));
}

// The answer is true only where a real folder was removed. A file, a link to a folder and a
// missing path all give false, and nothing behind them is touched.
TEST_F(TempFiles, DeleteFolderTreeRemovesOnlyFolders) {
  testing::WriteBytes(PathOf("file.txt"), "a file");
  EXPECT_FALSE(DeleteFolderTree(PathOf("file.txt")));
  EXPECT_TRUE(fs::exists(PathOf("file.txt")));

  fs::create_directories(PathOf("real/inner"));
  testing::WriteBytes(PathOf("real/inner/a.txt"), "a");
  fs::create_directory_symlink(PathOf("real"), PathOf("link"));
  EXPECT_FALSE(DeleteFolderTree(PathOf("link")));
  EXPECT_TRUE(fs::exists(PathOf("real/inner/a.txt")));

  // A link inside the tree goes; what it points at stays.
  fs::create_directories(PathOf("tree"));
  // Inside a tree a link does not stop the removal as it does at the top; it is deleted as an
  // entry and never entered.
  fs::create_directory_symlink(PathOf("real"), PathOf("tree/link"));
  EXPECT_TRUE(DeleteFolderTree(PathOf("tree")));
  EXPECT_FALSE(fs::exists(PathOf("tree")));
  EXPECT_TRUE(fs::exists(PathOf("real/inner/a.txt")));
  EXPECT_FALSE(DeleteFolderTree(PathOf("missing")));
}

} // namespace
} // namespace store
