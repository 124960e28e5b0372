/*
 * Loads component modules with dlopen, keeps them open in a map and forwards class object requests
 * to their DllGetClassObject. A module enters the map only after that entry point was found, so
 * getClassObject is set in every entry, while canUnloadNow may be null. FreeUnused takes entries
 * out again.
 */
#include "platform/com/internal/ModuleTable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace com::internal {

namespace {

// dlerror clears its message when read, so it is called once and the result kept.
std::string DlError() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

} // namespace

HRESULT ModuleTable::GetClassObject(const std::string& path, REFCLSID clsid, REFIID iid,
                                    void** object, std::string& why) {
  why.clear();
  char resolved[PATH_MAX];
  // Resolving links and relative parts first lets different spellings of a path share one map
  // entry.
  if (!realpath(path.c_str(), resolved)) {
    why = "cannot load " + path + ": " + std::strerror(errno);
    return CO_E_DLLNOTFOUND;
  }
  std::lock_guard lock(m_mutex);
  auto it = m_modules.find(resolved);
  if (it == m_modules.end()) {
    Module module;
    module.handle = dlopen(resolved, RTLD_NOW | RTLD_LOCAL);
    if (!module.handle) {
      why = "cannot load " + path + ": " + DlError();
      return CO_E_ERRORINDLL;
    }
    module.getClassObject =
        reinterpret_cast<DllGetClassObjectFunction>(dlsym(module.handle, "DllGetClassObject"));
    module.canUnloadNow =
        reinterpret_cast<DllCanUnloadNowFunction>(dlsym(module.handle, "DllCanUnloadNow"));
    if (!module.getClassObject) {
      why = "cannot load " + path + ": it does not export DllGetClassObject";
      dlclose(module.handle);
      return CO_E_ERRORINDLL;
    }
    it = m_modules.emplace(resolved, module).first;
  }
  // A refusal by the module itself is passed on without writing `why`; the load failures above
  // write it.
  return it->second.getClassObject(clsid, iid, object);
}

void ModuleTable::FreeUnused() {
  std::lock_guard lock(m_mutex);
  for (auto it = m_modules.begin(); it != m_modules.end();) {
    const Module& module = it->second;
    if (module.canUnloadNow && module.canUnloadNow() == S_OK) {
      dlclose(module.handle);
      it = m_modules.erase(it);
    } else {
      ++it;
    }
  }
}

} // namespace com::internal
