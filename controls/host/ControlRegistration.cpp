/*
 * Writes, deletes and looks up the registry keys that mark classes as page controls. Registration
 * puts class, type-library and control keys into one transaction and returns at the first failure,
 * which leaves the transaction uncommitted. Unregistration instead carries on past a failed
 * deletion and reports it at the end.
 */
#include "controls/host/ControlRegistration.h"

#include "platform/com/Border.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Transaction.h"

#include <optional>

namespace pagehost {

namespace {

constexpr std::string_view kClassesKey = "Software\\Classes\\";
constexpr std::string_view kClassIdsKey = "CLSID";

std::string ClassKey(const CLSID& clsid) {
  return std::string(kClassesKey) + std::string(kClassIdsKey) + "\\" + com::GuidToString(clsid);
}

std::string TypeLibKey(const ControlEntry& entry) {
  return std::string(kClassesKey) + "TypeLib\\" + com::GuidToString(entry.typeLibrary);
}

bool Write(const std::string& path, std::string_view name, std::string_view value) {
  return registry::WriteString(HKEY_CURRENT_USER, path, name, value) == ERROR_SUCCESS;
}

/// The control keys of one class, after its class keys; false at the first failed write.
bool WriteControlKeys(const ControlEntry& entry) {
  const std::string key = ClassKey(entry.clsid);
  // The toolbox value needs the module's path, which is read back from the class's own
  // registration, so the class keys must be written before this runs.
  const std::optional<std::string> module = registry::ReadString(HKEY_CURRENT_USER, key + "\\InprocServer32", "");
  if (!module) return false;
  // A cleared flag makes its term true without a write, so the chain goes on; a failed write ends
  // it. Module C:\p.dll with bitmap 101 gives the toolbox value "C:\p.dll, 101".
  return Write(key + "\\Control", "", "") && (!entry.programmable || Write(key + "\\Programmable", "", "")) &&
         (!entry.insertable || Write(key + "\\Insertable", "", "")) &&
         Write(key + "\\ToolboxBitmap32", "", *module + ", " + std::to_string(entry.toolboxBitmap)) &&
         Write(key + "\\MiscStatus", "", "0") && Write(key + "\\MiscStatus\\1", "", std::to_string(entry.miscStatus));
}

bool WriteTypeLibKeys(const ControlEntry& entry) {
  const std::string key = ClassKey(entry.clsid);
  return Write(key + "\\TypeLib", "", com::GuidToString(entry.typeLibrary)) &&
         Write(key + "\\Version", "", entry.typeLibraryVersion) &&
         Write(TypeLibKey(entry) + "\\" + entry.typeLibraryVersion, "", entry.typeLibraryName);
}

// A missing key counts as deleted, so the second of two controls that share a type library does
// not fail when the first has already removed it.
bool Deleted(LONG result) { return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND; }

} // namespace

HRESULT ControlRegisterServer(std::span<const com::ClassEntry> classes, std::span<const ControlEntry> controls,
                              const void* addressInModule) noexcept {
  return com::CallAtBorder([&] {
    // The class registration joins this transaction, so a failure below leaves nothing behind.
    registry::Transaction transaction;
    if (FAILED(com::ModuleRegisterServer(classes, addressInModule))) return SELFREG_E_CLASS;
    for (const ControlEntry& entry : controls) {
      if (!WriteTypeLibKeys(entry)) return SELFREG_E_TYPELIB;
      if (!WriteControlKeys(entry)) return SELFREG_E_CLASS;
    }
    return transaction.Commit() == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
  });
}

HRESULT ControlUnregisterServer(std::span<const com::ClassEntry> classes,
                                std::span<const ControlEntry> controls) noexcept {
  return com::CallAtBorder([&] {
    registry::Transaction transaction;
    bool ok = true;
    // The deletion stands to the left of && so that it runs even when ok is already false. It
    // takes the library's whole tree, not just the version this entry names.
    for (const ControlEntry& entry : controls)
      ok = Deleted(registry::DeleteTree(HKEY_CURRENT_USER, TypeLibKey(entry))) && ok;
    ok = SUCCEEDED(com::ModuleUnregisterServer(classes)) && ok;
    // The commit is tried even after a failed deletion, so the result can be SELFREG_E_CLASS
    // although other keys are gone.
    ok = transaction.Commit() == ERROR_SUCCESS && ok;
    return ok ? S_OK : SELFREG_E_CLASS;
  });
}

bool IsRegisteredControl(const CLSID& clsid) {
  // HKEY_CLASSES_ROOT shows user and machine classes merged, so a control registered for the whole
  // machine counts too.
  return registry::KeyExists(HKEY_CLASSES_ROOT, std::string(kClassIdsKey) + "\\" + com::GuidToString(clsid) + "\\Control");
}

std::vector<CLSID> RegisteredControlClasses() {
  std::vector<CLSID> found;
  for (const std::string& name : registry::SubkeyNames(HKEY_CLASSES_ROOT, kClassIdsKey)) {
    const std::optional<GUID> clsid = com::ParseGuid(name);
    if (clsid && IsRegisteredControl(*clsid)) found.push_back(*clsid);
  }
  return found;
}

} // namespace pagehost
