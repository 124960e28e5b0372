/*
 * Finds custom databases in the registry and keeps at most one running instance per class id.
 * DiscoverDatabases only reads keys and creates nothing; the class id text it stores in each
 * entry's source is what GetInstance later parses to create the database. An instance then lives
 * until ReleaseAll.
 */
#include "devicedb/rigbook/CustomDatabaseManager.h"

#include "devicedb/QeltVoiceTable.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"

#include <algorithm>

namespace devicedb {

std::vector<DeviceEntry> CustomDatabaseManager::DiscoverDatabases() {
  std::vector<DeviceEntry> devices;
  const std::string root = kCustomDatabaseKey;
  for (const std::string& clsidText : registry::SubkeyNames(HKEY_LOCAL_MACHINE, root)) {
    const std::string databaseKey = root + "\\" + clsidText;
    const std::string folder =
        registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + clsidText + "\\HelpDir", "")
            .value_or("");
    for (const std::string& deviceName : registry::SubkeyNames(HKEY_LOCAL_MACHINE, databaseKey)) {
      const std::string deviceKey = databaseKey + "\\" + deviceName;
      const auto idText = registry::ReadString(HKEY_LOCAL_MACHINE, deviceKey, "DeviceID");
      const auto flags = registry::ReadDword(HKEY_LOCAL_MACHINE, deviceKey, "Flags");
      // Both values are required; a device key that lacks either is skipped, and the rest are
      // still listed.
      if (!idText || !flags) continue;
      const std::optional<GUID> id = com::ParseGuid(idText->substr(0, 260));
      if (!id) continue;  // a DeviceID that is no GUID text makes no device
      DeviceEntry entry;
      entry.id = *id;
      entry.name = deviceName;
      entry.source = clsidText;
      entry.databaseFolder = folder;
      // The bit is added whatever the registry says, because the document decides by it whether to
      // forward a request.
      entry.kind = *flags | DBK_CUSTOM;
      entry.category =
          registry::ReadString(HKEY_LOCAL_MACHINE, deviceKey, "Category").value_or("");
      devices.push_back(std::move(entry));
    }
  }
  return devices;
}

// Optional step with no result: a database without this interface, or with no plug-in slots, stays
// usable as it is.
void CustomDatabaseManager::PreparePlugins(IDeviceDatabase* database) {
  com::ComPtr<IQeltVoiceTable> table;
  if (FAILED(database->QueryInterface(IQeltVoiceTable::kIid, table.PutVoid()))) return;
  VoiceDatabaseInfo info{};
  if (FAILED(table->GetDatabaseInfo(&info)) || info.pluginSlotCount == 0) return;
  PluginDatabaseInfo* plugins = nullptr;
  DWORD count = 0;
  if (FAILED(table->GetPluginDatabaseInfo(&plugins, &count)) || !plugins) return;
  // Asks for all plug-ins by position: a count of 3 gives the indices 0, 1 and 2.
  std::vector<LONG> indices(count);
  for (DWORD i = 0; i < count; ++i) indices[i] = static_cast<LONG>(i);
  table->CreatePluginDatabases(indices.data(), count);
  for (DWORD i = 0; i < count; ++i) {
    PluginDatabaseInfo& p = plugins[i];
    // The names, icons and strings belong to this caller and are released one by one before the
    // array that holds their pointers.
    CoTaskMemFree(p.name);
    DestroyIcon(p.pictures[0]);
    DestroyIcon(p.pictures[1]);
    if (p.strings) {
      for (BYTE s = 0; s < p.stringCount; ++s) CoTaskMemFree(p.strings[s]);
      CoTaskMemFree(p.strings);
    }
  }
  CoTaskMemFree(plugins);
}

HRESULT CustomDatabaseManager::GetInstance(const DeviceEntry& device, IUnknown* site,
                                           IDeviceDatabase** database) {
  *database = nullptr;
  const std::optional<CLSID> clsid = com::ParseGuid(device.source);
  if (!clsid) return E_FAIL;
  // Matched by class id and not by device, so all devices of one database share an instance.
  auto found = std::find_if(m_instances.begin(), m_instances.end(),
                            [&](const Instance& i) { return i.clsid == *clsid; });
  if (found == m_instances.end()) {
    com::ComPtr<IDeviceDatabase> created;
    if (FAILED(CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IDeviceDatabase::kIid,
                                created.PutVoid())) ||
        !created)
      return E_FAIL;
    // An instance is stored only after it has initialised, so a failure leaves nothing behind and
    // the next request tries again.
    if (FAILED(created->Initialize(site))) return E_FAIL;
    PreparePlugins(created.Get());
    m_instances.push_back({*clsid, created});
    found = std::prev(m_instances.end());
  }
  *database = found->database.Get();
  (*database)->AddRef();
  return S_OK;
}

void CustomDatabaseManager::ReleaseAll() {
  // Taken out first: a database's Terminate must not find itself in the list again.
  std::vector<Instance> instances = std::move(m_instances);
  // A moved-from vector has unspecified contents by the standard; clearing it makes sure that it
  // is empty.
  m_instances.clear();
  for (Instance& instance : instances) {
    instance.database->Terminate();
    instance.database = nullptr;
  }
}

} // namespace devicedb
