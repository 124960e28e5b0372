// DllRegisterServer and DllUnregisterServer over a module's class table.
#include "platform/com/ComModule.h"

#include "platform/registry/Registry.h"
#include "platform/registry/Transaction.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>

namespace com {

namespace {

constexpr std::string_view kClasses = "Software\\Classes\\";

// Registration and removal both build the path here, so they cannot disagree about where a class
// lives.
std::string ClassKey(const ClassEntry& entry) {
  return std::string(kClasses) + "CLSID\\" + GuidToString(entry.clsid);
}

// Finds the loaded module that contains `address`, then resolves links and relative parts, so the
// registered path does not depend on the current directory. Gives nullopt when either step fails.
std::optional<std::string> ModulePath(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return std::nullopt;
  char resolved[PATH_MAX];
  if (!realpath(info.dli_fname, resolved)) return std::nullopt;
  return std::string(resolved);
}

/// Writes the keys of one class; false at the first failed write.
bool WriteClass(const ClassEntry& entry, const std::string& modulePath) {
  const std::string guid = GuidToString(entry.clsid);
  const std::string key = ClassKey(entry);
  const char* description = entry.description ? entry.description : "";
  // An empty `name` addresses the key's default value, which holds most of the data written below.
  auto write = [](const std::string& path, std::string_view name, std::string_view value) {
    return registry::WriteString(HKEY_CURRENT_USER, path, name, value) == ERROR_SUCCESS;
  };
  // A null model means "Apartment", while an empty string means that no ThreadingModel value is
  // written at all.
  const char* model = entry.threadingModel ? entry.threadingModel : "Apartment";
  bool ok = write(key, "", description) && write(key + "\\InprocServer32", "", modulePath) &&
            (!*model || write(key + "\\InprocServer32", "ThreadingModel", model));
  // The link is written in both directions: for a ProgID "Sample.Thing.1", the class key's ProgID
  // subkey names it, and Software\Classes\Sample.Thing.1\CLSID holds the class id.
  if (ok && entry.progId) {
    const std::string progKey = std::string(kClasses) + entry.progId;
    ok = write(key + "\\ProgID", "", entry.progId) && write(progKey, "", description) &&
         write(progKey + "\\CLSID", "", guid);
  }
  if (ok && entry.versionIndependentProgId) {
    const std::string viKey = std::string(kClasses) + entry.versionIndependentProgId;
    // CurVer leads from the version-independent name to the versioned one, so it is written only
    // when the entry has a ProgID.
    ok = write(key + "\\VersionIndependentProgID", "", entry.versionIndependentProgId) &&
         write(viKey, "", description) && write(viKey + "\\CLSID", "", guid) &&
         (!entry.progId || write(viKey + "\\CurVer", "", entry.progId));
  }
  return ok;
}

// A key that is already gone counts as removed, so unregistering a class twice still succeeds.
bool Deleted(LONG result) { return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND; }

/// Removes a ProgID key when it still names this class.
bool RemoveProgId(const char* progId, const ClassEntry& entry) {
  if (!progId || !*progId) return true;
  const std::string key = std::string(kClasses) + progId;
  const std::optional<std::string> clsid =
      registry::ReadString(HKEY_CURRENT_USER, key + "\\CLSID", "");
  // Another class may have taken over the name since, and its key must survive. When no CLSID
  // value can be read, the key is removed as well.
  if (clsid && ParseGuid(*clsid) != entry.clsid) return true;
  return Deleted(registry::DeleteTree(HKEY_CURRENT_USER, key));
}

bool RemoveClass(const ClassEntry& entry) {
  const bool progIds = RemoveProgId(entry.progId, entry) &&
                       RemoveProgId(entry.versionIndependentProgId, entry);
  // The deletion stands to the left of `progIds`, so the class key goes even when removing a
  // ProgID failed.
  return Deleted(registry::DeleteTree(HKEY_CURRENT_USER, ClassKey(entry))) && progIds;
}

} // namespace

// Each module registers and unregisters in one registry transaction: the store files are
// read and replaced once, and a registration that fails part way leaves them as they were.
HRESULT ModuleRegisterServer(std::span<const ClassEntry> classes,
                             const void* addressInModule) noexcept {
  return CallAtBorder([&] {
    const std::optional<std::string> path = ModulePath(addressInModule);
    if (!path) return SELFREG_E_CLASS;
    registry::Transaction transaction;
    for (const ClassEntry& entry : classes) {
      // Returning before Commit is what abandons the writes already made for earlier classes.
      if (!WriteClass(entry, *path)) return SELFREG_E_CLASS;
    }
    return transaction.Commit() == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
  });
}

HRESULT ModuleUnregisterServer(std::span<const ClassEntry> classes) noexcept {
  return CallAtBorder([&] {
    registry::Transaction transaction;
    bool ok = true;
    // RemoveClass comes before `ok` so that the short circuit cannot skip the remaining classes
    // after one failure.
    for (const ClassEntry& entry : classes) ok = RemoveClass(entry) && ok;
    // Commit also runs after a failed removal: unlike registration, whatever could be removed
    // stays removed, and the result still reports the failure.
    ok = transaction.Commit() == ERROR_SUCCESS && ok;
    return ok ? S_OK : SELFREG_E_CLASS;
  });
}

} // namespace com
