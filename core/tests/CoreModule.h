#pragma once
// The device core as the program finds it: the zolmheart module registered with zolm-regsvr
// (into the registry of the test's own home) and the first core listed under the core key,
// created by its class id.

#include "core/ICoreMain.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>

namespace core::testing {

/// Where the build put the modules and programs.
inline std::string ModuleBinDir() {
  const char* dir = std::getenv("ZOLM_BIN_DIR");
  return dir ? dir : ZOLM_BIN_DIR;
}

/// Registers the module `fileName` of the module folder with zolm-regsvr; false when that
/// fails.
inline bool RegisterModule(const std::string& fileName) {
  const std::string module = ModuleBinDir() + "/" + fileName;
  char resolved[PATH_MAX];
  const std::string path = realpath(module.c_str(), resolved) ? resolved : module;
  const std::string command = ModuleBinDir() + "/zolm-regsvr '" + path + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Registers the zolmheart module with zolm-regsvr; false when that fails.
inline bool RegisterCoreModule() { return RegisterModule("zolmheart.so"); }

/// The first core registered under the core key, or null.
inline com::ComPtr<ICoreMain> FindCore() {
  com::ComPtr<ICoreMain> core;
  for (const std::string& name : registry::SubkeyNames(HKEY_LOCAL_MACHINE, kCoreRegistryKey)) {
    const std::optional<GUID> clsid = com::ParseGuid(name);
    if (clsid && SUCCEEDED(com::CreateInstance(*clsid, core))) return core;
  }
  return core;
}

} // namespace core::testing
