// The entry points of the module "Pathpane": NavObject, the navigation control and its property
// page. Besides the
// class keys, registration marks the control as a control (its miscellaneous status, type
// library, version and tool-box picture) and NavObject as programmable with its application id.
#include "content/navcontrol/CPathpanePropPage.h"
#include "content/navcontrol/IPathpane.h"
#include "content/navcontrol/NavObject.h"
#include "content/navcontrol/PathpaneControl.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Transaction.h"
#include "platform/sys/ModulePath.h"

#include <string>

namespace {

// One row for each class: class id, versioned program id, version-independent program id (null
// where there is none), threading model, description and factory. Registration, unregistration and
// the module's entry points all use this table.
const com::ClassEntry kClasses[] = {
    {navcontrol::kClsidNavObject, "Pathpane.Pathpane.1", "Pathpane.Pathpane", "Apartment", "Pathpane Class",
     &com::CreateInstanceOf<navcontrol::NavObject>},
    {navcontrol::kClsidPathpaneCtrl, "PATHPANE.PathpaneCtrl.1", nullptr, "Apartment", "Pathpane Control",
     &com::CreateInstanceOf<navcontrol::PathpaneControl>},
    {navcontrol::kClsidPathpanePropPage, "PATHPANE.PathpanePropPage.1", nullptr, "Apartment",
     "Pathpane Property Page", &com::CreateInstanceOf<navcontrol::CPathpanePropPage>},
};

// The path is relative to HKEY_CURRENT_USER, the root passed with it, so registration applies to
// the current user.
std::string ClassKey(REFCLSID clsid) { return "Software\\Classes\\CLSID\\" + com::GuidToString(clsid); }

// Writes the keys that the class table does not cover. Returns false if a write or the commit
// fails.
bool WriteControlKeys(const std::string& modulePath) {
  const std::string control = ClassKey(navcontrol::kClsidPathpaneCtrl);
  const std::string typeLib = com::GuidToString(navcontrol::kPathpaneTypeLib);
  const std::string navObject = ClassKey(navcontrol::kClsidNavObject);
  const std::string appId = com::GuidToString(navcontrol::kPathpaneAppId);
  const HKEY user = HKEY_CURRENT_USER;
  registry::Transaction transaction;
  // The chain stops at the first write that fails, and the transaction is then never committed.
  // The number below MiscStatus\1 is for the content aspect and is written in decimal: 0x20191
  // would appear as 131473.
  const bool written =
      registry::WriteString(user, control + "\\Control", "", "") == ERROR_SUCCESS &&
      registry::WriteString(user, control + "\\MiscStatus", "", "0") == ERROR_SUCCESS &&
      registry::WriteString(user, control + "\\MiscStatus\\1", "",
                            std::to_string(navcontrol::kPathpaneMiscStatus)) == ERROR_SUCCESS &&
      registry::WriteString(user, control + "\\TypeLib", "", typeLib) == ERROR_SUCCESS &&
      registry::WriteString(user, control + "\\Version", "", "1.0") == ERROR_SUCCESS &&
      registry::WriteString(user, control + "\\ToolboxBitmap32", "", modulePath + ", 1") == ERROR_SUCCESS &&
      registry::WriteString(user, navObject + "\\Programmable", "", "") == ERROR_SUCCESS &&
      registry::WriteString(user, navObject + "\\TypeLib", "", typeLib) == ERROR_SUCCESS &&
      registry::WriteString(user, navObject, "AppID", appId) == ERROR_SUCCESS &&
      registry::WriteString(user, "Software\\Classes\\AppID\\" + appId, "", "Pathpane") == ERROR_SUCCESS;
  return written && transaction.Commit() == ERROR_SUCCESS;
}

HRESULT RegisterModule(const void* addressInModule) {
  // The class keys come first; if they fail, the control's further keys are not attempted. Either
  // failure gives the same self-registration error.
  if (FAILED(com::ModuleRegisterServer(kClasses, addressInModule))) return SELFREG_E_CLASS;
  return WriteControlKeys(sys::ModulePathOf(addressInModule)) ? S_OK : SELFREG_E_CLASS;
}

// The application id lies outside the CLSID keys, so it is removed here by itself, before the
// classes.
HRESULT UnregisterModule() {
  const std::string appId = "Software\\Classes\\AppID\\" + com::GuidToString(navcontrol::kPathpaneAppId);
  const LONG removed = registry::DeleteTree(HKEY_CURRENT_USER, appId);
  // A key that is already gone counts as removed, so unregistering twice gets past this step. Any
  // other error returns early and leaves the classes registered.
  if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) return SELFREG_E_CLASS;
  return FAILED(com::ModuleUnregisterServer(kClasses)) ? SELFREG_E_CLASS : S_OK;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(kClasses, RegisterModule, UnregisterModule)
