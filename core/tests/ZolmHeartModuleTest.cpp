// The zolmheart module registered with zolm-regsvr: its keys, creation by class id, and
// unregistration.
#include "core/ICoreAudio.h"
#include "core/ICoreMain.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>
#include <vector>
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

// The module builds its MIDI system once per process, when it is first asked for a device:
// every test gives the module the same settings, a loopback pair among them, so that the tests
// do not depend on which of them runs first in the process.
class ZolmHeartModule : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(registry::WriteDword(HKEY_CURRENT_USER, "Software\\Corvane\\Zolm\\Core\\Midi",
                                   "LoopbackPairs", 1),
              ERROR_SUCCESS);
  }
  registry::testing::TestHome home;
};

TEST_F(ZolmHeartModule, RegistersTheCoreClassAndItsCoreKey) {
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

namespace {

// The index of the device named `name` among the core's outputs (or inputs), or -1.
LONG DeviceIndex(ICoreMain& coreMain, const std::wstring& name, bool outputs) {
  LONG count = 0;
  (outputs ? coreMain.GetMidiOutCount(&count) : coreMain.GetMidiInCount(&count));
  for (LONG i = 0; i < count; ++i) {
    LPOLESTR text = nullptr;
    const HRESULT hr = outputs ? coreMain.GetMidiOutName(i, &text) : coreMain.GetMidiInName(i, &text);
    const bool match = SUCCEEDED(hr) && name == text;
    CoTaskMemFree(text);
    if (match) return i;
  }
  return -1;
}

TEST_F(ZolmHeartModule, StopSendsAllNotesOffThenSustainOffOnEveryChannel) {
  std::string output;
  ASSERT_EQ(RegSvr("'" + ModulePath() + "'", output), 0) << output;
  {
    com::ComPtr<ICoreMain> coreMain;
    ASSERT_EQ(com::CreateInstance(CLSID_VelmoCoreMain, coreMain), S_OK) << com::LastLoadError();
    const LONG out = DeviceIndex(*coreMain.Get(), L"Loopback Out 1", true);
    const LONG in = DeviceIndex(*coreMain.Get(), L"Loopback In 1", false);
    ASSERT_GE(out, 0);
    ASSERT_GE(in, 0);
    ASSERT_EQ(coreMain->SetMidiOutPortCount(out + 1), S_OK);
    ASSERT_EQ(coreMain->OpenMidiOut(out), S_OK);
    ASSERT_EQ(coreMain->SetMidiInPortCount(in + 1), S_OK);
    ASSERT_EQ(coreMain->OpenMidiIn(in), S_OK);
    ASSERT_EQ(coreMain->StartClock(4, 1), S_OK);
    ASSERT_EQ(coreMain->SetTransportState(1, 0), S_OK);
    ASSERT_EQ(coreMain->SetTransportState(0, 0), S_OK);

    std::vector<DWORD> heard;
    for (int wait = 0; wait < 200 && heard.size() < 32; ++wait) {
      core::CoreMidiEvent event;
      while (coreMain->ReadMidiInput(&event) == S_OK) {
        heard.push_back(event.message);
        coreMain->ReleaseMidiInput();
      }
      usleep(10000);
    }
    std::vector<DWORD> expected;
    for (BYTE controller : {BYTE{123}, BYTE{64}}) {
      for (BYTE channel = 0; channel < 16; ++channel) {
        expected.push_back(core::ShortMessage(static_cast<BYTE>(0xB0 | channel), controller, 0));
      }
    }
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(coreMain->StopClock(), S_OK);
  }
  output.clear();
  EXPECT_EQ(RegSvr("-u '" + ModulePath() + "'", output), 0) << output;
  // The module stays loaded: after ports and the clock ran, state it keeps for the process
  // is not yet freed when it unloads.
}

} // namespace
