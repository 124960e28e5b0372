/*
 * Tests how the path of the program, or of the loaded module that holds an address, is found, and
 * how a path is cut to its folder.
 */
#include "platform/sys/ModulePath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <gnu/libc-version.h>

namespace sys {
namespace {

// Gives the test an address that lies in the program itself.
void FunctionInTheProgram() {}

TEST(ModulePath, NamesTheProgramAndTheModuleHoldingAnAddress) {
  const std::string program = ProgramPath();
  char resolved[PATH_MAX];
  ASSERT_NE(realpath("/proc/self/exe", resolved), nullptr);
  EXPECT_EQ(program, resolved);
  EXPECT_EQ(program.substr(program.rfind('/') + 1), "zolm_sys_tests");

  EXPECT_EQ(ModulePathOf(reinterpret_cast<const void*>(&FunctionInTheProgram)), program);
  // A function of the C library lies in another module, so its path must differ.
  const std::string libc = ModulePathOf(reinterpret_cast<const void*>(&gnu_get_libc_version));
  EXPECT_EQ(libc.front(), '/');
  EXPECT_NE(libc.find("libc.so"), std::string::npos) << libc;
  EXPECT_EQ(ModulePathOf(nullptr), "");
}

// The root keeps its slash, a bare name has no folder, and a trailing slash counts as an empty
// last part.
TEST(ModulePath, FolderOfDropsTheLastPart) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/opt/zolm/bin/zolm", "/opt/zolm/bin"},
      {"/zolm", "/"},
      {"zolm", ""},
      {"/opt/zolm/", "/opt/zolm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderOf(c.path), c.folder);
  }
}

} // namespace
} // namespace sys
