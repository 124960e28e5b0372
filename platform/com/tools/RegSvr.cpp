// zolm-regsvr [-u] module.so...: registers (or with -u unregisters) component modules by
// loading each one and calling its DllRegisterServer (DllUnregisterServer).
//
// Exit status: 0 when every module succeeded, 1 when one failed, 2 for a usage error.

#include "platform/com/ComModule.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

void Usage() { std::fprintf(stderr, "usage: zolm-regsvr [-u] module.so...\n"); }

/// Loads one module and calls `entry`; prints what happened.
bool Run(const std::string& path, const char* entry) {
  // A name without a slash would be searched for in the library path; name the file itself.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "zolm-regsvr: cannot load %s: %s\n", path.c_str(), dlerror());
    return false;
  }
  auto function = reinterpret_cast<DllRegisterServerFunction>(dlsym(module, entry));
  if (!function) {
    std::fprintf(stderr, "zolm-regsvr: %s does not export %s\n", path.c_str(), entry);
    dlclose(module);
    return false;
  }
  const HRESULT hr = function();
  dlclose(module);
  if (FAILED(hr)) {
    std::fprintf(stderr, "zolm-regsvr: %s of %s failed with 0x%08X\n", entry, path.c_str(),
                 static_cast<unsigned>(hr));
    return false;
  }
  std::printf("zolm-regsvr: %s of %s succeeded\n", entry, path.c_str());
  return true;
}

} // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  std::vector<std::string> modules;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0) {
      unregister = true;
    } else if (argv[i][0] == '-') {
      Usage();
      return 2;
    } else {
      modules.emplace_back(argv[i]);
    }
  }
  if (modules.empty()) {
    Usage();
    return 2;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  bool ok = true;
  for (const std::string& module : modules) ok = Run(module, entry) && ok;
  return ok ? 0 : 1;
}
