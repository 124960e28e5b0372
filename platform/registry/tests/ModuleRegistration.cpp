/*
 * Loads a built module into the calling process and runs its registration entry point, reporting
 * failures as text.
 */
#include "platform/registry/tests/ModuleRegistration.h"

#include "platform/com/ComModule.h"

#include <cstdlib>
#include <dlfcn.h>

namespace registry::testing {

std::string RegisterBuiltModule(const std::string& fileName) {
  // The environment variable takes precedence over the folder compiled in.
  const char* folder = std::getenv("ZOLM_BIN_DIR");
  const std::string path = std::string(folder ? folder : ZOLM_BIN_DIR) + "/" + fileName;
  // RTLD_NOW makes an unresolved symbol fail here, where dlerror can report it, and not during
  // registration.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return ::dlerror();
  auto registerServer = reinterpret_cast<DllRegisterServerFunction>(::dlsym(handle, "DllRegisterServer"));
  std::string failure;
  if (!registerServer)
    failure = fileName + " has no DllRegisterServer";
  else if (registerServer() != S_OK)
    failure = "DllRegisterServer of " + fileName + " failed";
  ::dlclose(handle);
  return failure;
}

} // namespace registry::testing
