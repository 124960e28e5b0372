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

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return com::ModuleGetClassObject(kClasses, clsid, iid, object);
}
extern "C" HRESULT DllCanUnloadNow() { return S_FALSE; }
extern "C" HRESULT DllRegisterServer() {
  return com::ModuleRegisterServer(kClasses, reinterpret_cast<const void*>(&DllRegisterServer));
}
extern "C" HRESULT DllUnregisterServer() { return com::ModuleUnregisterServer(kClasses); }
