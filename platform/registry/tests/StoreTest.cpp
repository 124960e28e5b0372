/*
 * Exercises the store behind the typed helper functions: how names are matched, how the classes
 * root combines two trees, when files are read again and how they are replaced. Calls go through
 * the helpers, while the tests look at or alter user.reg in the scratch home to see the effect on
 * disk. Each write is expected in the file as soon as its call returns, since no transaction is
 * open here.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/tests/TestHome.h"

#include "platform/storage/core/DiskWrites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace registry {
namespace {

using testing::TestHome;

TEST(Store, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  TestHome home;
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, "Software\\Corvane\\Zolm", "MidiPort", 1),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, "SOFTWARE\\corvane\\ZOLM", "MIDIPORT", 2),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, "software\\Corvane\\zolm", "midiport"), 2u);
  EXPECT_EQ(SubkeyNames(HKEY_CURRENT_USER, "software"), (std::vector<std::string>{"Corvane"}));
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, "Software\\Corvane\\Zolm"),
            (std::vector<std::string>{"MidiPort"}));
  // The section and the value appear in the file in the spelling of the first write, with the data
  // of the second.
  EXPECT_NE(home.Read("user.reg").find("[HKEY_CURRENT_USER\\Software\\Corvane\\Zolm]\n"
                                       "\"MidiPort\"=dword:00000002\n"),
            std::string::npos);
}

TEST(Store, ClassesRootMergesUserOverMachine) {
  TestHome home;
  ASSERT_EQ(WriteString(HKEY_LOCAL_MACHINE, "Software\\Classes\\Zolm.Song", "", "machine"),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteString(HKEY_LOCAL_MACHINE, "Software\\Classes\\Both", "", "machine"),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\Classes\\both", "", "user"),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\Classes\\UserOnly", "", "user"),
            ERROR_SUCCESS);

  // Reads: the user's key wins; enumeration shows both views once, the user's spelling first.
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, "Both", ""), "user");
  EXPECT_EQ(ReadString(HKEY_CLASSES_ROOT, "Zolm.Song", ""), "machine");
  EXPECT_EQ(SubkeyNames(HKEY_CLASSES_ROOT, ""),
            (std::vector<std::string>{"both", "UserOnly", "Zolm.Song"}));

  // Writes: to the machine unless the key exists only for the user.
  struct Case {
    const char* path;
    const char* machineHas;  // the path below HKEY_LOCAL_MACHINE that must then exist
    const char* userHas;
  };
  // None of the "Sub" keys exists beforehand, so the parent decides. "New" is in neither view and
  // "Both" is in both, and these go to the machine; "UserOnly" has just a user key, so its child
  // follows it there.
  const Case cases[] = {
      {"New\\Sub", "Software\\Classes\\New\\Sub", nullptr},
      {"Both\\Sub", "Software\\Classes\\Both\\Sub", nullptr},
      {"UserOnly\\Sub", nullptr, "Software\\Classes\\UserOnly\\Sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(WriteDword(HKEY_CLASSES_ROOT, c.path, "v", 1), ERROR_SUCCESS);
    if (c.machineHas != nullptr) {
      EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, c.machineHas, "v"), 1u);
    }
    if (c.userHas != nullptr) {
      EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, c.userHas, "v"), 1u);
      // Reading the value for the user would not show a second copy, so the machine side is
      // checked to be without the key.
      EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::string("Software\\Classes\\") + c.path));
    }
  }

  // Deleting below the classes root removes the key from both views.
  ASSERT_EQ(DeleteTree(HKEY_CLASSES_ROOT, "BOTH"), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Both"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Classes\\Both"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Classes\\Both"));
}

TEST(Store, ReaderSeesAChangeMadeByAnotherWriter) {
  TestHome home;
  ASSERT_EQ(WriteString(HKEY_CURRENT_USER, "Software\\A", "v", "old"), ERROR_SUCCESS);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\A", "v"), "old");
  // Another process replaces the file as the store does: a new file renamed over the old.
  std::string text = home.Read("user.reg");
  // The 5 covers the word "old" with its two quotes. The new text is two bytes longer, so the
  // file's size changes as well as its content.
  text.replace(text.find("\"old\""), 5, "\"newer\"");
  home.Write("user.reg.new", text);
  // The rename puts a different file at the same path, and the next read must notice that without
  // a ResetStore.
  ASSERT_EQ(std::rename(home.PathOf("user.reg.new").c_str(), home.PathOf("user.reg").c_str()), 0);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\A", "v"), "newer");
}

TEST(Store, ResetReadsTheNewHome) {
  std::string firstFile;
  {
    // The inner block ends the first home before the second is made. Its destructor resets the
    // store and restores ZOLM_HOME, so the two homes never overlap.
    TestHome first;
    ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, "Software\\A", "v", 1), ERROR_SUCCESS);
    firstFile = first.PathOf("user.reg");
    EXPECT_FALSE(testing::ReadFileBytes(firstFile).empty());
  }
  TestHome second;
  // The result is an empty optional: the value 1 lived in the first home, and nothing of it may
  // remain in memory.
  EXPECT_FALSE(ReadDword(HKEY_CURRENT_USER, "Software\\A", "v"));
  EXPECT_TRUE(second.Read("user.reg").empty()) << "reads create no file";
}

TEST(Store, ANewFileIsTheUsersAloneAndAReplacedOneKeepsItsPermissions) {
  TestHome home;
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, "Software\\A", "v", 1), ERROR_SUCCESS);
  struct stat st {};
  ASSERT_EQ(::stat(home.PathOf("user.reg").c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also carries.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // Makes the mode differ from that of a newly created file, so the check after the next write can
  // tell a kept mode from a default one.
  ASSERT_EQ(::chmod(home.PathOf("user.reg").c_str(), 0640), 0);
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, "Software\\A", "v", 2), ERROR_SUCCESS);
  ASSERT_EQ(::stat(home.PathOf("user.reg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(Store, AWriteThatFailsHalfWayKeepsTheFileAndLeavesNoTemporary) {
  TestHome home;
  ASSERT_EQ(WriteDword(HKEY_CURRENT_USER, "Software\\A", "v", 1), ERROR_SUCCESS);
  const std::string before = home.Read("user.reg");
  storage::testing::FailWritesAfter(10);
  // The result is stored and checked after the setting is back at -1, so a failed check cannot
  // leave it in force for later tests.
  const LONG failed = WriteDword(HKEY_CURRENT_USER, "Software\\A", "v", 2);
  storage::testing::FailWritesAfter(-1);
  EXPECT_EQ(failed, ERROR_CANTWRITE);
  EXPECT_NE(LastError().find("user.reg"), std::string::npos) << LastError();
  EXPECT_EQ(home.Read("user.reg"), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.Folder())) names.push_back(entry.path().filename());
  // Looks at each name in the folder for the ".tmp-" part, so the check does not depend on what
  // follows it.
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& name) { return name.find(".tmp-") != std::string::npos; }),
            0);
  // The value in memory must go back as well: a read gives 1, not the 2 that never reached the
  // file.
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, "Software\\A", "v"), 1u);
}

}  // namespace
}  // namespace registry
