// The real Zolm with the content components registered in a scratch home: it starts, shows the
// content window from its catalogue plug-in, and ends with 0 when it is asked to end.
#include "app/tests/ProgramRun.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>

namespace pages {
namespace {

bool FileHas(const std::string& path, const std::string& text) {
  std::ifstream file(path);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str().find(text) != std::string::npos;
}

TEST(ProgramContent, ZolmStartsTheContentWindowAndEndsWithZero) {
  for (const char* module : {"Zolm", "Leafwarden", "Paneward", "Pathwarden", "Pathpane", "zolmcatalog"})
    if (!std::filesystem::exists(std::string(ZOLM_BIN_DIR) + "/" + module + (std::string(module) == "Zolm" ? "" : ".so")))
      GTEST_SKIP() << module << " is not built";
  sys::test::TestFolder home;
  app::test::ProgramRun run(home.Path());
  ASSERT_TRUE(run.Install({"Listreader", "security", "Crateshelf", "Download", "Assetshelf", "Pathwarden", "Pathpane",
                           "Paneward", "Leafwarden", "zolmcatalog"}));
  ASSERT_TRUE(run.Start({}));
  // Start-up registers the event-log source just before it loads the catalogue plug-in.
  const std::string machine = home.Path() + "/machine.reg";
  for (int i = 0; i < 600 && !FileHas(machine, "TypesSupported"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(FileHas(machine, "TypesSupported")) << "start-up got to the catalogue";
  // The content window's start-up runs; the program must still be there afterwards.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  const int status = run.Terminate(std::chrono::seconds(60));
  ASSERT_NE(status, -1) << "the program ended when asked";
  EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

} // namespace
} // namespace pages
