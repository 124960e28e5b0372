#pragma once
// The module side of components: a module lists its classes once in a table and gets the four
// entry points that the component runtime and zolm-regsvr call. Registration writes the
// current user's keys; the runtime reads them through HKEY_CLASSES_ROOT.
//
//   const com::ClassEntry kClasses[] = {
//     {kClsidTestObject, "Zolm.TestObject.1", "Zolm.TestObject", "Apartment",
//      "Zolm test object", &com::CreateInstanceOf<TestObject>},
//   };
//   ZOLM_COM_MODULE(kClasses)

#include "platform/com/ClassFactory.h"
#include "platform/com/ModuleState.h"

#include <span>

namespace com {

/// One class of a module.
struct ClassEntry {
  CLSID clsid;
  const char* progId;                    ///< "Module.Class.1", or nullptr for none
  const char* versionIndependentProgId;  ///< "Module.Class", or nullptr for none
  /// "Apartment" (also for nullptr), "Both", "Free" or "Neutral"; "" writes no model.
  const char* threadingModel;
  const char* description;               ///< default value of the class key
  Creator create;
};

/// DllGetClassObject over a class table: a new ClassFactory for the entry of `clsid`, queried
/// for `iid`. E_POINTER for a null `object`; CLASS_E_CLASSNOTAVAILABLE for a class not in the
/// table. [any thread]
HRESULT ModuleGetClassObject(std::span<const ClassEntry> classes, REFCLSID clsid, REFIID iid,
                             void** object) noexcept;

/// DllRegisterServer over a class table: writes, for the current user, under
/// "Software\Classes":
///   CLSID\{...}                          (default) description
///   CLSID\{...}\InprocServer32          (default) the module's absolute path,
///                                        ThreadingModel the entry's model, if any
///   CLSID\{...}\ProgID                  (default) ProgID
///   CLSID\{...}\VersionIndependentProgID (default) version-independent ProgID
///   <ProgID>                             (default) description; CLSID\(default) {...}
///   <VersionIndependentProgID>           (default) description; CLSID\(default) {...};
///                                        CurVer\(default) ProgID
/// The module is the one holding `addressInModule` (found with dladdr). Every key is written
/// in one registry transaction. SELFREG_E_CLASS when the path cannot be found or a write
/// fails; nothing is written then. [any thread]
HRESULT ModuleRegisterServer(std::span<const ClassEntry> classes,
                             const void* addressInModule) noexcept;

/// DllUnregisterServer over a class table: removes the class keys, and each ProgID key whose
/// CLSID still names the class (a ProgID taken over by another class stays), in one registry
/// transaction. Keys already gone are fine; SELFREG_E_CLASS when a deletion fails. [any thread]
HRESULT ModuleUnregisterServer(std::span<const ClassEntry> classes) noexcept;

} // namespace com

/// The entry points of a component module (C linkage, exported from the .so).
extern "C" {
/// Hands out the class factory of `clsid`.
[[gnu::visibility("default")]] HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                         void** object);
/// S_OK when the module may be unloaded (no live object, no server lock), else S_FALSE.
[[gnu::visibility("default")]] HRESULT DllCanUnloadNow();
/// Writes the module's class keys to the registry store.
[[gnu::visibility("default")]] HRESULT DllRegisterServer();
/// Removes the module's class keys from the registry store.
[[gnu::visibility("default")]] HRESULT DllUnregisterServer();
}

/// Defines the four entry points of a module from four functions of the module:
/// DllGetClassObject returns `getClassObject(clsid, iid, object)`, DllCanUnloadNow
/// `canUnloadNow()`, DllRegisterServer `registerServer(addressInModule)` and
/// DllUnregisterServer `unregisterServer()`. Use once, in one source file of the module, at
/// namespace scope.
#define ZOLM_COM_MODULE_SERVED_BY(getClassObject, canUnloadNow, registerServer, unregisterServer) \
  extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {              \
    return getClassObject(clsid, iid, object);                                                   \
  }                                                                                              \
  extern "C" HRESULT DllCanUnloadNow() { return canUnloadNow(); }                                \
  extern "C" HRESULT DllRegisterServer() {                                                       \
    return registerServer(reinterpret_cast<const void*>(&DllRegisterServer));                    \
  }                                                                                              \
  extern "C" HRESULT DllUnregisterServer() { return unregisterServer(); }

/// The four entry points of a module over its class table (an array of com::ClassEntry, or an
/// expression giving one): DllGetClassObject hands out the table's factories, DllCanUnloadNow
/// asks the module's object count, DllRegisterServer returns `registerServer(addressInModule)`
/// and DllUnregisterServer `unregisterServer()`, functions of the module for a registration
/// that writes more than the class keys.
#define ZOLM_COM_MODULE_REGISTERED_BY(classTable, registerServer, unregisterServer)                 \
  ZOLM_COM_MODULE_SERVED_BY(                                                                        \
      [](REFCLSID clsid, REFIID iid, void** object) {                                               \
        return com::ModuleGetClassObject(classTable, clsid, iid, object);                           \
      },                                                                                            \
      com::ModuleCanUnload, registerServer, unregisterServer)

/// The four entry points of a module whose registration writes its class keys only.
#define ZOLM_COM_MODULE(classTable)                                                            \
  ZOLM_COM_MODULE_REGISTERED_BY(                                                               \
      classTable,                                                                              \
      [](const void* addressInModule) { return com::ModuleRegisterServer(classTable, addressInModule); }, \
      [] { return com::ModuleUnregisterServer(classTable); })

/// Types of the entry points, for the loaders that look them up with dlsym.
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFunction = HRESULT (*)();
/// DllRegisterServer and DllUnregisterServer.
using DllRegisterServerFunction = HRESULT (*)();
