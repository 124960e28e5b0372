// The zolmheart module registered with zolm-regsvr: its keys, creation by class id, and
// unregistration.
#include "core/ICoreAudio.h"
#include "core/ICoreMain.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string BinDir() {
  const char* dir = std::getenv("ZOLM_BIN_DIR");
  return dir ? dir : ZOLM_BIN_DIR;
}

std::string ModulePath() {
  const std::string path = BinDir() + "/zolmheart.so";
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

/// Runs zolm-regsvr with `arguments`; its exit status, with its output in `output`.
int RegSvr(const std::string& arguments, std::string& output) {
  const std::string command = BinDir() + "/zolm-regsvr " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kClassKey = "CLSID\\{2B73D450-6E83-4C19-9839-D3FE87160BEC}";
const std::string kCoreKey = "Software\\Corvane\\Zolm\\Core\\{2B73D450-6E83-4C19-9839-D3FE87160BEC}";

TEST(ZolmHeartModule, RegistersTheCoreClassAndItsCoreKey) {
  registry::testing::TestHome home;
  std::string output;
  ASSERT_EQ(RegSvr("'" + ModulePath() + "'", output), 0) << output;

  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kClassKey, ""), "Velmo Core");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", ""),
            ModulePath());
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32",
                                 "ThreadingModel"),
            "Both");
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kCoreKey, "Type"), DWORD{0});

  {
    com::ComPtr<ICoreMain> coreMain;
    ASSERT_EQ(com::CreateInstance(CLSID_VelmoCoreMain, coreMain), S_OK) << com::LastLoadError();
    com::ComPtr<ICoreAudio> audio;
    ASSERT_EQ(coreMain->QueryInterface(IID_ICoreAudio, audio.PutVoid()), S_OK);
  }

  output.clear();
  ASSERT_EQ(RegSvr("-u '" + ModulePath() + "'", output), 0) << output;
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kCoreKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kClassKey));

  output.clear();
  EXPECT_EQ(RegSvr("-u '" + ModulePath() + "'", output), 1)
      << "without its core key the module reports the unregistration as failed";
  CoFreeUnusedLibraries();
}

} // namespace
