#pragma once
// The component modules that the runtime has loaded, by their resolved path. Thread-safe: one
// recursive lock covers loading, asking a module for a class object and unloading, so a module
// is never closed between the lookup of its entry point and the call (and a module may create
// objects of other modules from inside DllGetClassObject).

#include "platform/com/ComModule.h"

#include <map>
#include <mutex>
#include <string>

namespace com::internal {

class ModuleTable {
 public:
  /// Loads the module at `path` unless it is loaded already, and calls its DllGetClassObject.
  /// CO_E_DLLNOTFOUND when the file does not exist; CO_E_ERRORINDLL when dlopen fails or the
  /// module lacks DllGetClassObject; `why` then says what went wrong, else it is cleared.
  HRESULT GetClassObject(const std::string& path, REFCLSID clsid, REFIID iid, void** object,
                         std::string& why);

  /// Calls DllCanUnloadNow of every loaded module and closes those that answer S_OK (a module
  /// without DllCanUnloadNow stays loaded).
  void FreeUnused();

 private:
  struct Module {
    void* handle = nullptr;
    DllGetClassObjectFunction getClassObject = nullptr;
    DllCanUnloadNowFunction canUnloadNow = nullptr;
  };

  std::recursive_mutex m_mutex;
  std::map<std::string, Module> m_modules;
};

} // namespace com::internal
