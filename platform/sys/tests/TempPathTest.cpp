#include "platform/sys/TempPath.h"

#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {
namespace {

mode_t TempPathModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(TempPath, UserFolderIsPrivateUnderTmpdir) {
  test::TestFolder base;
  test::ScopedEnv tmpdir("TMPDIR", base.Path() + "/");
  const PathResult folder = UserTempFolder();
  ASSERT_TRUE(folder) << folder.error;
  EXPECT_EQ(folder.path, base.Path() + "/zolm-" + std::to_string(geteuid()));
  EXPECT_EQ(TempPathModeOf(folder.path), 0700u);

  char buffer[512];
  const DWORD length = GetTempPath(sizeof buffer, buffer);
  EXPECT_EQ(std::string(buffer), folder.path + "/");
  EXPECT_EQ(length, folder.path.size() + 1);
  EXPECT_EQ(GetTempPath(length, buffer), length + 1) << "too small: the size with terminator";
  EXPECT_EQ(GetTempPath(0, nullptr), length + 1);
}

TEST(TempPath, RelativeTmpdirFallsBackToTmp) {
  test::ScopedEnv tmpdir("TMPDIR", std::string("relative/dir"));
  const PathResult folder = UserTempFolder();
  ASSERT_TRUE(folder) << folder.error;
  EXPECT_EQ(folder.path, "/tmp/zolm-" + std::to_string(geteuid()));
}

TEST(PrivateFolder, TightensOurOwnFolderAndRefusesWhatIsNotOurs) {
  test::TestFolder base;
  const std::string open = base.Path() + "/open";
  ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
  chmod(open.c_str(), 0777);
  EXPECT_TRUE(EnsurePrivateFolder(open));
  EXPECT_EQ(TempPathModeOf(open), 0700u) << "group and other access taken away";

  const std::string link = base.Path() + "/link";
  ASSERT_EQ(symlink(open.c_str(), link.c_str()), 0);
  const std::string file = base.Path() + "/file";
  close(creat(file.c_str(), 0600));
  struct Case {
    std::string path;
    const char* reason;
  } refused[] = {
      {link, "is not a folder"},
      {file, "is not a folder"},
      {base.Path() + "/missing/child", "cannot create"},
      {"", "empty"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    const PathResult result = EnsurePrivateFolder(c.path);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

TEST(PrivateFolder, RefusesAFolderOfAnotherUser) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to give a folder to another user";
  }
  test::TestFolder base;
  const std::string foreign = base.Path() + "/foreign";
  ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
  ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  const PathResult result = EnsurePrivateFolder(foreign);
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("another user"), std::string::npos) << result.error;
}

TEST(TempPath, TempFileNamesAreCreatedExclusivelyUnlessANumberIsGiven) {
  test::TestFolder folder;
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    std::string name;
    const UINT number = GetTempFileName(folder.Path(), "zolmrec", 0, name);
    ASSERT_NE(number, 0u);
    EXPECT_TRUE(std::regex_match(name, std::regex(folder.Path() + "/zol[0-9A-F]{4}\\.tmp")))
        << name;
    EXPECT_EQ(TempPathModeOf(name), 0600u);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 3u);

  std::string given;
  EXPECT_EQ(GetTempFileName(folder.Path() + "/", "ab", 0x1A2B, given), 0x1A2Bu);
  EXPECT_EQ(given, folder.Path() + "/ab1A2B.tmp");
  EXPECT_NE(access(given.c_str(), F_OK), 0) << "a given number creates nothing";

  std::string untouched = "unchanged";
  EXPECT_EQ(GetTempFileName(folder.Path(), "../", 0, untouched), 0u);
  EXPECT_EQ(GetTempFileName(folder.Path() + "/missing", "x", 0, untouched), 0u);
  EXPECT_EQ(untouched, "unchanged");
}

} // namespace
} // namespace sys
