// Rigbook: the component module of the device database manager and its pages. Registration
// writes the class keys (manager, then pages), then the manager's entry under
// "Software\Corvane\Zolm\DatabaseManager" through which clients find it; the device
// folders and icon libraries lie beside the module.
#include "devicedb/rigbook/CDMDoc.h"
#include "devicedb/ui/rigbook/RigbookPages.h"
#include "devicedb/ui/CDMPropPage.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"
#include "platform/sys/ModulePath.h"

#include <vector>

namespace {

// The pages brought Qt in; Qt stays loaded when this module goes.
[[gnu::constructor]] void KeepQtLoaded() { devicedb::ui::KeepWidgetLibrariesLoaded(); }

/// The folder of this module, computed once.
const std::string& ModuleFolder() {
  static const std::string folder =
      sys::FolderOf(sys::ModulePathOf(reinterpret_cast<const void*>(&DllGetClassObject)));
  return folder;
}

HRESULT CreateManager(REFIID iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  return com::CallAtBorder([&] {
    com::ComPtr<devicedb::CDMDoc> doc = com::MakeObject<devicedb::CDMDoc>(ModuleFolder());
    return static_cast<IDeviceDatabase*>(doc.Get())->QueryInterface(iid, object);
  });
}

/// The manager, then its pages, in registration order.
const std::vector<com::ClassEntry>& Classes() {
  static const std::vector<com::ClassEntry> classes = [] {
    std::vector<com::ClassEntry> all = {
        {CLSID_DatabaseManager, nullptr, nullptr, "Both", "Database Manager", &CreateManager}};
    const std::span<const com::ClassEntry> pages = devicedb::ui::RigbookPageClasses();
    all.insert(all.end(), pages.begin(), pages.end());
    return all;
  }();
  return classes;
}

std::string ManagerKey() {
  return std::string(kDatabaseManagerKey) + "\\" + com::GuidToString(CLSID_DatabaseManager);
}

HRESULT RegisterModule(const void* addressInModule) {
  const HRESULT classes =
      com::ModuleRegisterServer(Classes(), addressInModule);
  if (FAILED(classes)) return SELFREG_E_CLASS;
  return registry::WriteDword(HKEY_LOCAL_MACHINE, ManagerKey(), "Type", 0) == ERROR_SUCCESS
             ? S_OK
             : SELFREG_E_CLASS;
}

HRESULT UnregisterModule() {
  // A manager key already gone fails the first step, and the class keys stay.
  if (registry::DeleteTree(HKEY_LOCAL_MACHINE, ManagerKey()) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  return FAILED(com::ModuleUnregisterServer(Classes())) ? SELFREG_E_CLASS : S_OK;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(Classes(), RegisterModule, UnregisterModule)
