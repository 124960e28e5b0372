// Two modules in one process, loaded as the component runtime loads them (RTLD_LOCAL, each
// with its own link to the platform layer): what one makes, the other sees at once.
#include "platform/crash/CCrashHandler.h"
#include "platform/crash/tests/StubReporter.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/registry/WinReg.h"
#include "platform/sys/FakeMessageTarget.h"
#include "platform/sys/Menu.h"
#include "platform/sys/MessageTarget.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

/// One loaded copy of the probe module and its entry points.
class Probe {
 public:
  explicit Probe(const std::string& path) : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Probe() {
    if (m_handle) dlclose(m_handle);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  bool Loaded() const { return m_handle != nullptr; }

  /// The entry point `name` with the type `Function`; null when the module has none.
  template <class Function>
  Function* Entry(const char* name) const {
    return reinterpret_cast<Function*>(dlsym(m_handle, name));
  }

 private:
  void* m_handle;
};

/// Two copies of the probe module in a scratch folder, both loaded.
class ModuleStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path built = std::string(ZOLM_TEST_MODULE_DIR) + "/zolm_state_probe_module.so";
    for (const char* copy : {"first.so", "second.so"})
      std::filesystem::copy_file(built, m_home.PathOf(copy));
    first = std::make_unique<Probe>(m_home.PathOf("first.so"));
    second = std::make_unique<Probe>(m_home.PathOf("second.so"));
    ASSERT_TRUE(first->Loaded() && second->Loaded()) << dlerror();
    ASSERT_NE(first->Entry<int(sys::HMENU)>("ProbeMenuItemCount"),
              second->Entry<int(sys::HMENU)>("ProbeMenuItemCount"))
        << "two modules, not one loaded twice";
  }

  registry::testing::TestHome m_home;
  std::unique_ptr<Probe> first;
  std::unique_ptr<Probe> second;
};

TEST_F(ModuleStateTest, AMenuBuiltInOneModuleShowsItsItemsInAnother) {
  const sys::HMENU menu = first->Entry<sys::HMENU()>("ProbeBuildMenu")();
  ASSERT_EQ(second->Entry<int(sys::HMENU)>("ProbeMenuItemCount")(menu), 2);
  EXPECT_EQ(second->Entry<UINT(sys::HMENU, int)>("ProbeMenuItemId")(menu, 1), 9u);
  const std::vector<sys::MenuItem> items = sys::GetMenuItems(menu);
  ASSERT_EQ(items.size(), 2u) << "the program sees it too";
  EXPECT_EQ(items[0].text, "Open");
  EXPECT_TRUE(second->Entry<BOOL(sys::HMENU)>("ProbeDestroyMenu")(menu));
  EXPECT_EQ(first->Entry<int(sys::HMENU)>("ProbeMenuItemCount")(menu), -1) << "destroyed for every module";
}

TEST_F(ModuleStateTest, ASettingWrittenThroughOneModuleIsReadAtOnceThroughAnother) {
  auto write = first->Entry<LONG(const char*, DWORD)>("ProbeWriteSetting");
  auto read = second->Entry<LONG(const char*, DWORD*)>("ProbeReadSetting");
  ASSERT_EQ(write("Volume", 3), ERROR_SUCCESS);
  DWORD value = 0;
  ASSERT_EQ(read("Volume", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 3u);
  ASSERT_EQ(write("Volume", 11), ERROR_SUCCESS);
  ASSERT_EQ(read("Volume", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 11u) << "no module keeps an older copy";

  // A key one module opens, another closes.
  HKEY key = first->Entry<HKEY()>("ProbeOpenKey")();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(second->Entry<LONG(HKEY)>("ProbeCloseKey")(key), ERROR_SUCCESS);
  EXPECT_NE(first->Entry<LONG(HKEY)>("ProbeCloseKey")(key), ERROR_SUCCESS) << "closed once, for all";
}

TEST_F(ModuleStateTest, AMessageTargetMadeInOneModuleReceivesWhatAnotherPosts) {
  const sys::HWND window = first->Entry<sys::HWND()>("ProbeRegisterTarget")();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(second->Entry<BOOL(sys::HWND, UINT)>("ProbePost")(window, sys::WM_USER + 3));
  EXPECT_EQ(first->Entry<int()>("ProbeTargetMessageCount")(), 1);
  EXPECT_TRUE(second->Entry<bool(sys::HWND)>("ProbeUnregisterTarget")(window));
  EXPECT_FALSE(first->Entry<BOOL(sys::HWND, UINT)>("ProbePost")(window, sys::WM_USER + 3)) << "gone for every module";
}

TEST_F(ModuleStateTest, AProblemReportOfAModuleGoesThroughTheCrashHandlerTheProgramArmed) {
  auto report = first->Entry<bool()>("ProbeReportProblem");
  EXPECT_FALSE(report()) << "no handler armed, no report";

  const std::string record = m_home.PathOf("arguments.txt");
  const crash::CCrashHandler handler({m_home.Folder(), crash::testing::WriteStubReporter(m_home.Folder(), record)});
  ASSERT_TRUE(handler.IsArmed());
  ASSERT_TRUE(report()) << "the module sees the program's handler armed";
  ASSERT_EQ(crash::testing::WaitForStarts(record, 1), 1) << "the reporter started";
  EXPECT_EQ(crash::testing::ReadFile(record), handler.ProcessListPath() + "\n--\n") << "with the process list alone";
  const std::string list = crash::testing::ReadFile(handler.ProcessListPath());
  EXPECT_NE(list.find("first.so\n"), std::string::npos) << list;
  EXPECT_TRUE(list.ends_with("\n.eod\n"));
}

} // namespace
