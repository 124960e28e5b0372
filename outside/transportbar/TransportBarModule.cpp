// The least transport bar's module: its control and page classes, and the control's entry
// under the transport-bar key with "Bar Type" 1, so that the frame makes a transport bar of it.
#include "outside/transportbar/CTransportBarControl.h"
#include "outside/transportbar/CTransportBarPage.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"

namespace {

using transportbar::CLSID_TransportBarControl;
using transportbar::CLSID_TransportBarPage;

const com::ClassEntry kClasses[] = {
    {CLSID_TransportBarControl, "Zolm.TransportBar.1", "Zolm.TransportBar", "Apartment",
     "Transport bar", &com::CreateInstanceOf<transportbar::CTransportBarControl>},
    {CLSID_TransportBarPage, "Zolm.TransportBarPage.1", "Zolm.TransportBarPage", "Apartment",
     "Transport bar page", &com::CreateInstanceOf<transportbar::CTransportBarPage>},
};

std::string BarKey() {
  return "Software\\Corvane\\Ressa\\Transport\\" + com::GuidToString(CLSID_TransportBarControl);
}

HRESULT RegisterModule(const void* addressInModule) {
  if (FAILED(com::ModuleRegisterServer(kClasses, addressInModule)))
    return SELFREG_E_CLASS;
  return registry::WriteDword(HKEY_LOCAL_MACHINE, BarKey(), "Bar Type", 1) == ERROR_SUCCESS
             ? S_OK
             : SELFREG_E_CLASS;
}

HRESULT UnregisterModule() {
  registry::DeleteTree(HKEY_LOCAL_MACHINE, BarKey());
  return FAILED(com::ModuleUnregisterServer(kClasses)) ? SELFREG_E_CLASS : S_OK;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(kClasses, RegisterModule, UnregisterModule)
