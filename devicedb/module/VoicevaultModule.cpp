// Voicevault: the component module of the custom voice database and its pages. Registration
// writes the class keys, then the database's device under "Software\Corvane\Zolm\CustomDB"
// (where the manager finds it) and its description under "Software\Corvane\Zolm\QeltDatabase".
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "devicedb/ui/voicevault/VoicevaultPages.h"
#include "devicedb/voicevault/VoiceTables.h"
#include "devicedb/ui/CDMPropPage.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"

#include <cstring>
#include <vector>

namespace {

// The pages brought Qt in; Qt stays loaded when this module goes.
[[gnu::constructor]] void KeepQtLoaded() { devicedb::ui::KeepWidgetLibrariesLoaded(); }

using devicedb::CQeltCustomDBDoc;

/// The document, then its pages; the pages the module registers, or all of them (the A/D
/// preset page has a factory but is not registered).
const std::vector<com::ClassEntry>& Classes(bool registeredOnly) {
  const auto make = [](std::span<const com::ClassEntry> pages) {
    std::vector<com::ClassEntry> all = {{devicedb::CLSID_QeltCustomDB, nullptr, nullptr, "Both",
                                         devicedb::kVoicevaultName,
                                         &com::CreateInstanceOf<CQeltCustomDBDoc>}};
    all.insert(all.end(), pages.begin(), pages.end());
    return all;
  };
  static const std::vector<com::ClassEntry> registered =
      make(devicedb::ui::RegisteredVoicevaultPageClasses());
  static const std::vector<com::ClassEntry> all = make(devicedb::ui::VoicevaultPageClasses());
  return registeredOnly ? registered : all;
}

const std::string kClsidText = com::GuidToString(devicedb::CLSID_QeltCustomDB);

std::string CustomKey() { return std::string(kCustomDatabaseKey) + "\\" + kClsidText; }
std::string DescriptionKey() { return "Software\\Corvane\\Zolm\\QeltDatabase\\" + kClsidText; }

bool WriteEntries() {
  using registry::WriteDword;
  using registry::WriteString;
  const char* category = devicedb::kVoicevaultCategory;
  const char* colon = std::strchr(category, ':');
  const std::string device = CustomKey() + "\\" + devicedb::kVoicevaultName;
  const devicedb::VoiceDatabaseInfo& info = devicedb::tables::DatabaseInfo();
  const auto n = static_cast<DWORD>(devicedb::CategoryNumber(category));
  return WriteString(HKEY_LOCAL_MACHINE, device, "DeviceID", devicedb::kVoicevaultDeviceId) ==
             ERROR_SUCCESS &&
         WriteDword(HKEY_LOCAL_MACHINE, device, "Flags", 0x30000) == ERROR_SUCCESS &&
         WriteDword(HKEY_LOCAL_MACHINE, device, "Icon", n) == ERROR_SUCCESS &&
         WriteString(HKEY_LOCAL_MACHINE, device, "Category", colon ? colon + 1 : category) ==
             ERROR_SUCCESS &&
         WriteString(HKEY_LOCAL_MACHINE, DescriptionKey(), "Name", devicedb::kVoicevaultName) ==
             ERROR_SUCCESS &&
         WriteString(HKEY_LOCAL_MACHINE, DescriptionKey(), "Category", category) ==
             ERROR_SUCCESS &&
         WriteString(HKEY_LOCAL_MACHINE, DescriptionKey(), "Device",
                     devicedb::kVoicevaultDeviceId) == ERROR_SUCCESS &&
         WriteDword(HKEY_LOCAL_MACHINE, DescriptionKey(), "ModelIdentity", info.modelIdentity) ==
             ERROR_SUCCESS &&
         WriteDword(HKEY_LOCAL_MACHINE, DescriptionKey(), "ModelVersion", info.modelVersion) ==
             ERROR_SUCCESS &&
         WriteDword(HKEY_LOCAL_MACHINE, DescriptionKey(), "NumPluginSlots",
                    info.pluginSlotCount) == ERROR_SUCCESS;
}

HRESULT RegisterModule(const void* addressInModule) {
  if (FAILED(com::ModuleRegisterServer(Classes(true), addressInModule)))
    return SELFREG_E_CLASS;
  return WriteEntries() ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterModule() {
  // In order; the first failure (an entry already gone among them) ends the removal.
  if (registry::DeleteTree(HKEY_LOCAL_MACHINE, CustomKey()) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  if (FAILED(com::ModuleUnregisterServer(Classes(true)))) return SELFREG_E_CLASS;
  if (registry::DeleteTree(HKEY_LOCAL_MACHINE, DescriptionKey()) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  return S_OK;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(Classes(false), RegisterModule, UnregisterModule)
