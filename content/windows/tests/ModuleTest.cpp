// The Paneward module: registered by ProgID, created through the component runtime, and its
// manager builds a main frame offscreen.
#include "content/windows/PanewardInterfaces.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

// Loads the built module, registers it through its exported function, then creates the manager by
// class id and has it build a frame. Registration must come first, since creation relies on it.
TEST(PanewardModule, RegistersByProgIdAndCreatesTheManager) {
  registry::testing::TestHome home;
  const std::string module = std::filesystem::canonical(std::string(ZOLM_BIN_DIR) + "/Paneward.so");
  void* handle = dlopen(module.c_str(), RTLD_NOW);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto reg = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, "DllRegisterServer"));
  ASSERT_NE(reg, nullptr);
  ASSERT_EQ(reg(), S_OK);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "paneward.PanewardOb\\CLSID", ""),
            "{E4D259D9-8493-4C90-AB50-5E126D2E4BAB}");
  {
    // The inner block makes the smart pointers release their objects before dlclose. Releasing
    // them later would call into code that is no longer mapped. The raw frame pointer has no such
    // owner, so it is released by hand.
    com::ComPtr<IPaneward2> manager;
    ASSERT_EQ(com::CreateInstance(CLSID_PanewardOb, manager), S_OK);
    com::ComPtr<IPaneward> first;
    EXPECT_EQ(manager->QueryInterface(IPaneward::kIid, first.PutVoid()), S_OK);
    WMWindowInfo info{};
    info.kind = 1;
    info.right = 300;
    info.bottom = 200;
    info.showState = 3;
    IWMWindow* frame = nullptr;
    ASSERT_EQ(manager->CreateWindow(&frame, &info), S_OK);
    HWND view = nullptr;
    EXPECT_EQ(frame->GetWindowHandle(&view), S_OK);
    EXPECT_NE(view, nullptr);
    frame->Release();
  }
  dlclose(handle);
}
