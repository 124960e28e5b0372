#pragma once
// The module side of components: a module lists its classes once in a table and gets the four
// entry points that the component runtime and zolm-regsvr call.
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
  const char* threadingModel;            ///< "Apartment", "Both", "Free" or "Neutral"
  const char* description;               ///< default value of the class key
  Creator create;
};

/// DllGetClassObject over a class table: a new ClassFactory for the entry of `clsid`, queried
/// for `iid`. E_POINTER for a null `object`; CLASS_E_CLASSNOTAVAILABLE for a class not in the
/// table. [any thread]
HRESULT ModuleGetClassObject(std::span<const ClassEntry> classes, REFCLSID clsid, REFIID iid,
                             void** object) noexcept;

} // namespace com

/// The entry points of a component module (C linkage, exported from the .so).
extern "C" {
/// Hands out the class factory of `clsid`.
[[gnu::visibility("default")]] HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                         void** object);
/// S_OK when the module may be unloaded (no live object, no server lock), else S_FALSE.
[[gnu::visibility("default")]] HRESULT DllCanUnloadNow();
}

/// Types of the entry points, for the loaders that look them up with dlsym.
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
