/*
 * Writes and removes the registry entries of a plug-in module: its class keys, one key per plug-in
 * and its help values. PluginKeyOf builds the plug-in key for registering and unregistering alike,
 * so both must be given the same list and class id. Registration and the table-driven removal each
 * work inside one registry transaction that takes effect at Commit, while
 * PluginUnregisterRegistered and the help functions change the registry directly.
 */
#include "pluginsdk/PluginRegistration.h"

#include "platform/com/Border.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Transaction.h"

#include <string>

namespace pluginsdk {

std::string PluginKeyOf(const PluginEntry& entry) {
  const char* list = entry.list == PluginList::PluginsNative ? kPluginsNativeKey
                     : entry.list == PluginList::MasterTrack ? kMasterTrackKey
                                                              : kPluginsKey;
  return std::string(list) + "\\" + com::GuidToString(entry.clsid);
}

HRESULT PluginRegisterServer(std::span<const com::ClassEntry> classes,
                             std::span<const PluginEntry> plugins,
                             const void* addressInModule) noexcept {
  return com::CallAtBorder([&] {
    // The class registration joins this transaction, so a failure below leaves no class
    // keys behind either.
    registry::Transaction transaction;
    // Returning before Commit is what drops the changes made so far. SELFREG_E_CLASS also stands
    // for a failure in the plug-in keys.
    if (FAILED(com::ModuleRegisterServer(classes, addressInModule))) return SELFREG_E_CLASS;
    for (const PluginEntry& entry : plugins) {
      const std::string key = PluginKeyOf(entry);
      if (registry::WriteDword(HKEY_LOCAL_MACHINE, key, "Type", entry.type) != ERROR_SUCCESS ||
          registry::WriteDword(HKEY_LOCAL_MACHINE, key, "NativeType", entry.nativeType) !=
              ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    }
    return transaction.Commit() == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
  });
}

HRESULT PluginUnregisterServer(std::span<const com::ClassEntry> classes,
                               std::span<const PluginEntry> plugins) noexcept {
  return com::CallAtBorder([&] {
    registry::Transaction transaction;
    bool ok = true;
    for (const PluginEntry& entry : plugins) {
      const LONG result = registry::DeleteTree(HKEY_LOCAL_MACHINE, PluginKeyOf(entry));
      // The call stands to the left of `ok` here and below, so one failed deletion does not keep
      // the later steps from running; `ok` just remembers it.
      ok = (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) && ok;
    }
    ok = SUCCEEDED(com::ModuleUnregisterServer(classes)) && ok;
    ok = transaction.Commit() == ERROR_SUCCESS && ok;
    return ok ? S_OK : SELFREG_E_CLASS;
  });
}

HRESULT PluginUnregisterRegistered(const PluginEntry& plugin, std::initializer_list<CLSID> classes) noexcept {
  return com::CallAtBorder([&] {
    // No transaction covers this function: keys deleted before a failure stay deleted, and a
    // second run stops here because the plug-in's key is gone.
    if (registry::DeleteTree(HKEY_LOCAL_MACHINE, PluginKeyOf(plugin)) != ERROR_SUCCESS) return SELFREG_E_CLASS;
    for (const CLSID& clsid : classes) {
      if (registry::DeleteTree(HKEY_CLASSES_ROOT, "CLSID\\" + com::GuidToString(clsid)) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    }
    return S_OK;
  });
}

// The help entry is an extra: a failure to write or remove it is not reported.
void RegisterQuickHelp(const CLSID& clsid, const std::string& helpFile) noexcept {
  com::CallAtBorder([&] {
    // An empty `helpFile` writes nothing and leaves an earlier entry of the class in place.
    if (!helpFile.empty() && registry::KeyExists(HKEY_LOCAL_MACHINE, kQuickHelpsKey))
      registry::WriteString(HKEY_LOCAL_MACHINE, kQuickHelpsKey, com::GuidToString(clsid), helpFile);
    return S_OK;
  });
}

void UnregisterQuickHelp(const CLSID& clsid) noexcept {
  com::CallAtBorder([&] {
    if (registry::KeyExists(HKEY_LOCAL_MACHINE, kQuickHelpsKey))
      registry::DeleteValue(HKEY_LOCAL_MACHINE, kQuickHelpsKey, com::GuidToString(clsid));
    return S_OK;
  });
}

} // namespace pluginsdk
