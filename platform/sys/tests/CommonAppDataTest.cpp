/*
 * Checks where CommonAppDataFolder puts its folder, with which mode, and when it refuses. Each
 * test points the environment at its own TestFolder through ScopedEnv objects, which must stay
 * alive until the last call that reads the variables.
 */
#include "platform/sys/CommonAppData.h"

#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sys {
namespace {

// lstat examines a link itself rather than its target, and the mask drops the file type bits so
// that the result compares with plain 0700.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The trailing slash in the variable must not show up doubled in the resulting path.
TEST(CommonAppData, PrivateFolderUnderTheDataHome) {
  test::TestFolder base;
  test::ScopedEnv dataHome("XDG_DATA_HOME", base.Path() + "/data/");
  const PathResult folder = CommonAppDataFolder();
  ASSERT_TRUE(folder) << folder.error;
  EXPECT_EQ(folder.path, base.Path() + "/data/zolm");
  EXPECT_EQ(ModeOf(folder.path), 0700u);
  EXPECT_TRUE(CommonAppDataFolder()) << "an existing folder of ours is taken again";
}

TEST(CommonAppData, FallsBackToHomeWhenTheDataHomeIsNotAbsolute) {
  test::TestFolder base;
  test::ScopedEnv dataHome("XDG_DATA_HOME", std::string("relative"));
  test::ScopedEnv home("HOME", base.Path());
  const PathResult folder = CommonAppDataFolder();
  ASSERT_TRUE(folder) << folder.error;
  EXPECT_EQ(folder.path, base.Path() + "/.local/share/zolm");
  EXPECT_EQ(ModeOf(folder.path), 0700u);
}

// The link's target is a genuine 0700 folder of this user, so the link itself is the only ground
// for refusal.
TEST(CommonAppData, RefusesWhatIsNotAFolderOfOurs) {
  test::TestFolder base;
  test::ScopedEnv dataHome("XDG_DATA_HOME", base.Path());
  const std::string target = base.Path() + "/elsewhere";
  ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
  ASSERT_EQ(symlink(target.c_str(), (base.Path() + "/zolm").c_str()), 0);
  EXPECT_FALSE(CommonAppDataFolder()) << "a planted link is not followed";

  test::ScopedEnv noDataHome("XDG_DATA_HOME", std::nullopt);
  test::ScopedEnv noHome("HOME", std::nullopt);
  const PathResult none = CommonAppDataFolder();
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.error.empty());
}

} // namespace
} // namespace sys
