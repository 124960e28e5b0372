// The zolmblend module: its registration keys, its class factory, and that it stays loaded
// while any of its objects lives.
#include "mixengine/IMixEngine.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

TEST(ZolmBlendModule, RegistersServesAndUnloadsTheEngineClass) {
  registry::testing::TestHome home;
  // The registered InprocServer32 value is compared with this string below, so it has to be the
  // resolved path. This overload of canonical throws when the module does not exist.
  const std::string module =
      std::filesystem::canonical(std::string(ZOLM_BIN_DIR) + "/zolmblend.so");
  // This handle keeps the module mapped, so the entry pointers stay valid until the dlclose at the
  // end.
  void* handle = dlopen(module.c_str(), RTLD_NOW);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto entry = [&](const char* name) { return dlsym(handle, name); };
  auto reg = reinterpret_cast<DllRegisterServerFunction>(entry("DllRegisterServer"));
  auto unreg = reinterpret_cast<DllRegisterServerFunction>(entry("DllUnregisterServer"));
  auto getClass = reinterpret_cast<DllGetClassObjectFunction>(entry("DllGetClassObject"));
  auto canUnload = reinterpret_cast<DllCanUnloadNowFunction>(entry("DllCanUnloadNow"));
  ASSERT_TRUE(reg && unreg && getClass && canUnload);

  ASSERT_EQ(reg(), S_OK);
  ASSERT_EQ(reg(), S_OK) << "registering twice leaves the same keys";
  const std::string classKey = "CLSID\\{4DAA92F6-80BD-402E-AC65-4F39B5249059}";
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, classKey, ""),
            "Corvane Zolm Velmo Audio Mixing Engine");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", ""), module);
  EXPECT_FALSE(registry::ReadString(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", "ThreadingModel").has_value())
      << "no threading model is written";
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, classKey + "\\ProgID", ""),
            "Corvane.ZolmVelmoAudioMixingEngine.1");
  // The names form a chain: the versionless one leads through CurVer to the one ending in .1,
  // whose CLSID key leads back to the class.
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "Corvane.ZolmVelmoAudioMixingEngine\\CurVer", ""),
            "Corvane.ZolmVelmoAudioMixingEngine.1");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "Corvane.ZolmVelmoAudioMixingEngine.1\\CLSID", ""),
            "{4DAA92F6-80BD-402E-AC65-4F39B5249059}");

  com::ComPtr<IClassFactory> factory;
  // An interface id stands in for a class the module does not serve.
  EXPECT_EQ(getClass(IID_IMixBus, IID_IClassFactory, factory.PutVoid()), CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(getClass(CLSID_MixEngine, IID_IClassFactory, factory.PutVoid()), S_OK);
  com::ComPtr<IMixEngine> engine;
  // Any non-null outer object asks for aggregation, so the factory itself will do.
  IUnknown* outer = factory.Get();
  EXPECT_EQ(factory->CreateInstance(outer, IID_IMixEngine, engine.PutVoid()), CLASS_E_NOAGGREGATION);
  // Released here so that the test holds no factory when canUnload is asked.
  factory = nullptr;

  // This time the engine is created by class id through the COM runtime, not through the getClass
  // pointer.
  ASSERT_EQ(com::CreateInstance(CLSID_MixEngine, engine), S_OK);
  com::ComPtr<IMixBus> bus;
  ASSERT_EQ(engine->CreateBus(0, bus.Put()), S_OK);
  // From here the bus is the only object the test holds, so it alone must keep the module from
  // reporting S_OK.
  engine = nullptr;
  EXPECT_EQ(canUnload(), S_FALSE) << "a bus of a released engine keeps the module";
  bus = nullptr;
  EXPECT_EQ(canUnload(), S_OK);

  ASSERT_EQ(unreg(), S_OK);
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, classKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, "Corvane.ZolmVelmoAudioMixingEngine"));
  // The runtime lets go of unused modules first; the test's own handle goes last, and no entry
  // pointer may be called after that.
  CoFreeUnusedLibraries();
  dlclose(handle);
}
