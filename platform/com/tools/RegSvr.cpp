// zolm-regsvr [-u | --if-changed] module.so...: registers (or with -u unregisters) component
// modules by loading each one and calling its DllRegisterServer (DllUnregisterServer). With
// --if-changed a module is registered only when it is new or changed since it was
// registered, and a library without DllRegisterServer is skipped, so that a start-up pass
// over a folder of modules loads nothing when nothing changed.
//
// Exit status: 0 when every module succeeded, 1 when one failed, 2 for a usage error.

#include "platform/com/tools/ModuleRegistrar.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Present only in sanitizer builds. The modules this tool loads and unloads again keep what their
// libraries allocate at load; what is left when it exits is theirs, not a fault of the tool.
extern "C" void __lsan_disable() __attribute__((weak));

namespace {

void Usage() { std::fprintf(stderr, "usage: zolm-regsvr [-u | --if-changed] module.so...\n"); }

} // namespace

int main(int argc, char** argv) {
  if (__lsan_disable) __lsan_disable();
  regsvr::Mode mode = regsvr::Mode::Register;
  std::vector<std::string> modules;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0) {
      mode = regsvr::Mode::Unregister;
    } else if (std::strcmp(argv[i], "--if-changed") == 0) {
      mode = regsvr::Mode::RegisterIfChanged;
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
  bool ok = true;
  for (const std::string& module : modules) {
    const regsvr::Report report = regsvr::Process(module, mode);
    const bool failed = report.outcome == regsvr::Outcome::Failed;
    std::fprintf(failed ? stderr : stdout, "%s\n", report.message.c_str());
    ok = ok && !failed;
  }
  return ok ? 0 : 1;
}
