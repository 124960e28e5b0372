#pragma once
// What zolm-regsvr does with one module: loads it and calls DllRegisterServer or
// DllUnregisterServer, and keeps a stamp of each registered module file (its size, time and
// inode) in the current user's store, so that a pass that only registers what changed loads
// nothing when nothing changed.
//
// Stamps: HKEY_CURRENT_USER "Software\Corvane\Zolm\Registered Modules", one REG_SZ value per
// module named by its resolved absolute path.

#include <string>

namespace regsvr {

/// What to do with a module.
enum class Mode {
  Register,           ///< always register
  RegisterIfChanged,  ///< register when new or changed since registered; skip other libraries
  Unregister,         ///< unregister and forget the stamp
};

/// What became of a module.
enum class Outcome {
  Done,           ///< registered or unregistered
  Unchanged,      ///< RegisterIfChanged: the same file was registered before; not loaded
  NotAComponent,  ///< RegisterIfChanged: the library has no DllRegisterServer; noted, skipped
  Failed,         ///< it could not be loaded, lacks the entry point, or the entry point failed
};

/// The outcome and a line that says it ("zolm-regsvr: DllRegisterServer of x.so succeeded").
struct Report {
  Outcome outcome = Outcome::Failed;
  std::string message;
};

/// Registers or unregisters the module at `path` as `mode` says.
Report Process(const std::string& path, Mode mode);

/// The stamp of the file at `path` now, "" when it is missing.
std::string StampOf(const std::string& path);

}  // namespace regsvr
