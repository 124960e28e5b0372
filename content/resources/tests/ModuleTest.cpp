// The module "Assetshelf": registered, created by class id, and its event messages.
#include "content/resources/IAssetshelf.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace resources {
namespace {

TEST(AssetshelfModule, RegistersTheLibraryAndServesItsMessages) {
  registry::testing::TestHome home;
  const std::string module = std::string(ZOLM_BIN_DIR) + "/Assetshelf.so";
  // RTLD_NOW resolves the module's symbols at load, so a missing one fails at the assertion below
  // and not in a later call. RTLD_LOCAL keeps its names out of the global scope, which is why the
  // entry points are fetched with dlsym.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  auto registerServer = reinterpret_cast<DllRegisterServerFunction>(::dlsym(handle, "DllRegisterServer"));
  ASSERT_NE(registerServer, nullptr);
  ASSERT_EQ(registerServer(), S_OK);
  using Message = const char* (*)(std::uint32_t);
  auto message = reinterpret_cast<Message>(::dlsym(handle, "AssetshelfEventMessage"));
  ASSERT_NE(message, nullptr);
  // The insert mark %1 is still in the text: the function returns the bare template. The check
  // comes before dlclose because a pointer into the module's own data would dangle once it is
  // unloaded.
  EXPECT_STREQ(message(4), "A non-fatal error occurred. Error was: %1 \r\n");
  ::dlclose(handle);

  const std::string key = "Software\\Classes\\CLSID\\" + com::GuidToString(kClsidResources);
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, key + "\\InprocServer32", "ThreadingModel"), "Free");
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"Assetshelf.Resources", &clsid), S_OK);
  EXPECT_EQ(clsid, kClsidResources);
  {
    // The inner block releases this pointer before CoFreeUnusedLibraries runs, since a module with
    // live objects cannot be unloaded.
    com::ComPtr<IAssetshelf> library;
    ASSERT_EQ(com::CreateInstance(kClsidResources, library), S_OK);
    BSTR path = nullptr;
    ASSERT_EQ(library->GetAssetshelfModulePath(&path), S_OK);
    EXPECT_TRUE(com::ToUtf8(path).ends_with("/Assetshelf.so")) << com::ToUtf8(path);
    // The returned BSTR belongs to the caller, who frees it after the last use.
    SysFreeString(path);
  }
  CoFreeUnusedLibraries();
}

} // namespace
} // namespace resources
