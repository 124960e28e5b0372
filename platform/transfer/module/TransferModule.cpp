// The component module "zolmtransfer": the transfer service's manager class, found by
// CoCreateInstance once the module is registered. The service's threads run until the process
// ends, so the module never agrees to be unloaded.
#include "platform/com/ComModule.h"
#include "platform/transfer/CopyJob.h"

namespace {

const com::ClassEntry kClasses[] = {
    {CLSID_BackgroundCopyManager, "Zolm.BackgroundCopyManager.1", "Zolm.BackgroundCopyManager",
     "Both", "Zolm background transfer service", &transfer::CreateCopyManager},
};

HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return com::ModuleGetClassObject(kClasses, clsid, iid, object);
}
HRESULT RegisterModule(const void* addressInModule) { return com::ModuleRegisterServer(kClasses, addressInModule); }
HRESULT UnregisterModule() { return com::ModuleUnregisterServer(kClasses); }

} // namespace

ZOLM_COM_MODULE_SERVED_BY(GetClassObject, com::ModuleStaysLoaded, RegisterModule, UnregisterModule)
