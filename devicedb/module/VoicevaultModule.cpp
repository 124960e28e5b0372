// Voicevault: the component module of the custom voice database. Registration writes the class
// keys, then the database's device under "Software\Corvane\Zolm\CustomDB" (where the manager
// finds it) and its description under "Software\Corvane\Zolm\QeltDatabase".
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "devicedb/voicevault/VoiceTables.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"

#include <cstring>

namespace {

using devicedb::CQeltCustomDBDoc;

const com::ClassEntry kClasses[] = {
    {devicedb::CLSID_QeltCustomDB, nullptr, nullptr, "Both", devicedb::kVoicevaultName,
     &com::CreateInstanceOf<CQeltCustomDBDoc>},
};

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

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return com::ModuleGetClassObject(kClasses, clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return com::ModuleCanUnload(); }

extern "C" HRESULT DllRegisterServer() {
  if (FAILED(com::ModuleRegisterServer(kClasses,
                                       reinterpret_cast<const void*>(&DllRegisterServer))))
    return SELFREG_E_CLASS;
  return WriteEntries() ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT DllUnregisterServer() {
  // In order; the first failure (an entry already gone among them) ends the removal.
  if (registry::DeleteTree(HKEY_LOCAL_MACHINE, CustomKey()) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  if (FAILED(com::ModuleUnregisterServer(kClasses))) return SELFREG_E_CLASS;
  if (registry::DeleteTree(HKEY_LOCAL_MACHINE, DescriptionKey()) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  return S_OK;
}
