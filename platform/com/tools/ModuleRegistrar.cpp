/*
 * Loads a module, calls its registration entry point and remembers the file's stamp in the
 * registry under its resolved path. Process takes the stamp before anything is loaded, may stop
 * there when it matches the stored one, and otherwise stores or deletes it after the call. A
 * failed call leaves the stored stamp as it was.
 */
#include "platform/com/tools/ModuleRegistrar.h"

#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

namespace regsvr {
namespace {

constexpr const char* kStampKey = "Software\\Corvane\\Zolm\\Registered Modules";

std::string Resolved(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// `format` may use at most two %s, and a line longer than the buffer is cut.
Report Said(Outcome outcome, const char* format, const std::string& a, const std::string& b = {}) {
  char line[PATH_MAX + 256];
  std::snprintf(line, sizeof line, format, a.c_str(), b.c_str());
  return Report{outcome, line};
}

/// Loads the module and calls `entry`.
Report Call(const std::string& path, const char* entry, Mode mode) {
  // A name without a slash would be searched for in the library path; name the file itself.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes an unresolved symbol fail here, not halfway through a registration.
  void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    return Said(Outcome::Failed, "zolm-regsvr: cannot load %s: %s", path, ::dlerror());
  }
  auto function = reinterpret_cast<DllRegisterServerFunction>(::dlsym(module, entry));
  if (!function) {
    ::dlclose(module);
    if (mode == Mode::RegisterIfChanged) {
      return Said(Outcome::NotAComponent, "zolm-regsvr: %s is not a component module; skipped",
                  path);
    }
    return Said(Outcome::Failed, "zolm-regsvr: %s does not export %s", path, entry);
  }
  // The function's code lives in the module, so the call has to come before dlclose.
  const HRESULT hr = function();
  ::dlclose(module);
  if (FAILED(hr)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    return Said(Outcome::Failed, "zolm-regsvr: %s failed with %s", std::string(entry) + " of " + path,
                code);
  }
  return Said(Outcome::Done, "zolm-regsvr: %s of %s succeeded", entry, path);
}

}  // namespace

std::string StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";
  return std::to_string(st.st_size) + " bytes, modified " + std::to_string(st.st_mtim.tv_sec) +
         "." + std::to_string(st.st_mtim.tv_nsec) + ", inode " + std::to_string(st.st_ino);
}

Report Process(const std::string& path, Mode mode) {
  const std::string resolved = Resolved(path);
  // Taken before the load: if the file is replaced during registration, the older stamp is stored
  // and the next pass sees a change.
  const std::string stamp = StampOf(resolved);
  // A missing file has an empty stamp and goes on to Call, which reports the failure.
  if (mode == Mode::RegisterIfChanged && !stamp.empty() &&
      registry::ReadString(HKEY_CURRENT_USER, kStampKey, resolved) == stamp) {
    return Said(Outcome::Unchanged, "zolm-regsvr: %s is unchanged since it was registered", path);
  }
  const bool unregister = mode == Mode::Unregister;
  Report report = Call(path, unregister ? "DllUnregisterServer" : "DllRegisterServer", mode);
  // NotAComponent passes on, so a skipped library is stamped too and is not loaded again until it
  // changes.
  if (report.outcome == Outcome::Failed) return report;
  const LONG kept = unregister ? registry::DeleteValue(HKEY_CURRENT_USER, kStampKey, resolved)
                               : registry::WriteString(HKEY_CURRENT_USER, kStampKey, resolved, stamp);
  // Unregistering a module that has no stamp finds nothing to delete, which is no error.
  if (kept != ERROR_SUCCESS && kept != ERROR_FILE_NOT_FOUND) {
    // The module itself is done; only the next pass will load it again.
    report.message += " (its stamp could not be kept: " + registry::LastError() + ")";
  }
  return report;
}

}  // namespace regsvr
