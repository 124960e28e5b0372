// The module Clipview registered and unregistered in the test's home: its class, ProgIDs and
// control keys, its quick-help value (whose key stays when it goes), and a control created by
// its ProgID that answers the page host's connection interfaces.
#include "controls/host/ControlRegistration.h"
#include "controls/host/PageControlInterfaces.h"
#include "controls/video/ClipviewIds.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "pluginsdk/PluginRegistration.h"
#include "platform/registry/tests/TestHome.h"
#include "player/PlayerContract.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace video {
namespace {

using EntryPoint = HRESULT (*)();

// Loads the built shared library, calls its two exported registration functions through raw
// pointers, and checks the registry after each call. Between the two, both ProgIDs must resolve to
// the same class id and a live control is created from it. The order matters: creation comes after
// registration, and the library is unloaded last because the function pointers and the control's
// code lie inside it.
TEST(ClipviewModule, RegistersTheControlAndItsQuickHelpAndUnregistersThem) {
  registry::testing::TestHome home;
  // RTLD_NOW resolves undefined functions during the load, so a missing one fails at the assertion
  // below with dlerror's text instead of at some later call.
  void* module = dlopen((std::string(ZOLM_BIN_DIR) + "/Clipview.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(module) << dlerror();
  const auto reg = reinterpret_cast<EntryPoint>(dlsym(module, "DllRegisterServer"));
  const auto unreg = reinterpret_cast<EntryPoint>(dlsym(module, "DllUnregisterServer"));
  // Asserted, not expected, because a null pointer would be called next.
  ASSERT_TRUE(reg && unreg);
  ASSERT_EQ(reg(), S_OK);

  const std::string key = "CLSID\\" + com::GuidToString(kClsidNerbVideo);
  EXPECT_TRUE(pagehost::IsRegisteredControl(kClsidNerbVideo));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key, ""), std::optional<std::string>("NerbVideo Class"));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "Clipview.NerbVideo\\CurVer", ""),
            std::optional<std::string>("Clipview.NerbVideo.1"));
  for (const char* sub : {"\\Programmable", "\\Insertable", "\\Control"})
    EXPECT_TRUE(registry::KeyExists(HKEY_CLASSES_ROOT, key + sub)) << sub;
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\MiscStatus\\1", ""), std::optional<std::string>("131473"));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\TypeLib", ""),
            std::optional<std::string>(com::GuidToString(kLibClipview)));
  // The quick-help entry is a value named by the class id under one common key, not a key of its
  // own.
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, pluginsdk::kQuickHelpsKey, com::GuidToString(kClsidNerbVideo)),
            std::optional<std::string>("ZolmVideo.chm"));

  for (const wchar_t* progId : {L"Clipview.NerbVideo.1", L"Clipview.NerbVideo"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_EQ(clsid, kClsidNerbVideo);
  }
  {
    // The inner block releases both interface pointers before the module is unregistered and
    // unloaded; a release after dlclose would run unmapped code.
    com::ComPtr<IVideoTransport> transport;
    ASSERT_EQ(com::CreateInstance(kClsidNerbVideo, transport), S_OK);
    EXPECT_EQ(transport->SetTimeScale(0.5f), S_OK);
    com::ComPtr<IMPInitialise> client;
    EXPECT_EQ(transport->QueryInterface(IMPInitialise::kIid, client.PutVoid()), S_OK);
  }

  ASSERT_EQ(unreg(), S_OK);
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, key));
  EXPECT_TRUE(registry::KeyExists(HKEY_LOCAL_MACHINE, pluginsdk::kQuickHelpsKey)) << "the key is shared";
  // Unregistering takes away just the value named by this class id, so the read now yields an
  // empty optional.
  EXPECT_FALSE(registry::ReadString(HKEY_LOCAL_MACHINE, pluginsdk::kQuickHelpsKey, com::GuidToString(kClsidNerbVideo)));
  dlclose(module);
}

} // namespace
} // namespace video
