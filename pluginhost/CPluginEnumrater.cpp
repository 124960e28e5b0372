#include "pluginhost/CPluginEnumrater.h"

#include "pluginhost/RegistryReaders.h"

#include <vector>

namespace pluginhost {

namespace {

/// The folder of a server file: the text before its last separator. Server paths on this
/// system use '/', the registrations of the original platform '\'; either cuts. A path
/// without one stays whole.
std::string FolderOf(const std::string& serverPath) {
  const std::size_t cut = serverPath.find_last_of("/\\");
  return cut == std::string::npos ? serverPath : serverPath.substr(0, cut);
}

std::optional<std::string> ReadFolder(const std::string& classKey) {
  std::string value;
  if (ReadRegistryString(HKEY_CLASSES_ROOT, classKey + "\\HelpDir", value)) return value;
  for (const char* server : {"\\InprocServer32", "\\LocalServer32"}) {
    if (ReadRegistryString(HKEY_CLASSES_ROOT, classKey + server, value)) return FolderOf(value);
  }
  return std::nullopt;
}

} // namespace

std::unique_ptr<CPluginTable> CreatePluginTableFromRegistry(const std::string& clsid,
                                                           const std::string& key) {
  PluginTableInfo info;
  info.clsid = clsid;
  const std::string classKey = "CLSID\\" + clsid;
  if (!ReadRegistryString(HKEY_CLASSES_ROOT, classKey, info.displayName)) return nullptr;
  std::optional<std::string> folder = ReadFolder(classKey);
  if (!folder) return nullptr;
  info.folder = std::move(*folder);
  const std::string pluginKey = key + "\\" + clsid;
  ReadRegistryDword(HKEY_LOCAL_MACHINE, pluginKey, "Type", info.type);
  ReadRegistryDword(HKEY_LOCAL_MACHINE, pluginKey, "NativeType", info.nativeType);
  auto entry = std::make_unique<CPluginTable>();
  entry->SetInfo(info);
  return entry;
}

CPluginEnumrater::CPluginEnumrater() {
  for (const char* key : kPluginKeys) EnumRegistryKey(key);
}

void CPluginEnumrater::EnumRegistryKey(const std::string& key) {
  // Names too long for a 256-byte buffer are skipped.
  std::vector<std::string> names;
  if (!ReadRegistrySubkeys(key, names, HKEY_LOCAL_MACHINE)) return;
  for (const std::string& name : names) {
    if (name.size() >= 256) continue;
    std::unique_ptr<CPluginTable> entry = CreatePluginTableFromRegistry(name, key);
    if (!entry) continue;
    entry->SetListIndex(static_cast<DWORD>(GetCount()));
    // A failed append (no memory) deletes the entry and ends this key.
    if (!AddTail(entry.release())) return;
  }
}

} // namespace pluginhost
