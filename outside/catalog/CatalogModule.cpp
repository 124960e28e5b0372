// The catalogue plug-in's module: its class and its plug-in entry under
// "Software\Corvane\Zolm\Plugins" (Type 0: loaded by the program, listed in no menu).
#include "outside/catalog/CCatalogPlugin.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"

namespace {

const com::ClassEntry kClasses[] = {
    {outside::CLSID_CatalogPlugin, "Zolm.Catalog.1", "Zolm.Catalog", "Apartment", "Catalog",
     &com::CreateInstanceOf<outside::CCatalogPlugin>},
};

std::string PluginKey() {
  return "Software\\Corvane\\Zolm\\Plugins\\" + com::GuidToString(outside::CLSID_CatalogPlugin);
}

HRESULT RegisterModule(const void* addressInModule) {
  if (FAILED(com::ModuleRegisterServer(kClasses, addressInModule)))
    return SELFREG_E_CLASS;
  return registry::WriteDword(HKEY_LOCAL_MACHINE, PluginKey(), "Type", 0) == ERROR_SUCCESS
             ? S_OK
             : SELFREG_E_CLASS;
}

HRESULT UnregisterModule() {
  registry::DeleteTree(HKEY_LOCAL_MACHINE, PluginKey());
  return FAILED(com::ModuleUnregisterServer(kClasses)) ? SELFREG_E_CLASS : S_OK;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(kClasses, RegisterModule, UnregisterModule)
