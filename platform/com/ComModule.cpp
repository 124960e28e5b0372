/*
 * Finds the class in the module's table and returns a new factory for it.
 */
#include "platform/com/ComModule.h"

namespace com {

HRESULT ModuleGetClassObject(std::span<const ClassEntry> classes, REFCLSID clsid, REFIID iid,
                             void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const ClassEntry& entry : classes) {
    if (entry.clsid != clsid) continue;
    return CallAtBorder([&] {
      ComPtr<ClassFactory> factory = MakeObject<ClassFactory>(entry.create);
      // QueryInterface takes the caller's reference; without it the factory dies when this local
      // goes.
      return factory->QueryInterface(iid, object);
    });
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

} // namespace com
