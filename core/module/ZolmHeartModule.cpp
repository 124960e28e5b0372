// zolmheart: the component module that serves the device core class. Registration writes the
// class keys and the key under which the main program finds core implementations.
#include "core/CVelmoCoreMain.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"
#include "platform/sys/ModulePath.h"

#include <string>

namespace {

HRESULT CreateVelmoCore(REFIID iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  return com::CallAtBorder([&] {
    // The sound libraries the core loads keep process-wide state (and JACK its threads and
    // exit handlers) that must outlive the last core: the module stays loaded once it made one.
    sys::KeepModuleLoaded(reinterpret_cast<const void*>(&CreateVelmoCore));
    core::CoreServices services;
#if ZOLM_HAVE_CORE_AUDIO
    services.audioDevice = &core::audio::CreateCoreAudioDevice;
#endif
    com::ComPtr<core::CVelmoCoreMain> instance = com::MakeObject<core::CVelmoCoreMain>(services);
    return instance->QueryInterface(iid, object);
  });
}

const com::ClassEntry kClasses[] = {
    {CLSID_VelmoCoreMain, nullptr, nullptr, "Both", "Velmo Core", &CreateVelmoCore},
};

std::string CoreKey() {
  return std::string(kCoreRegistryKey) + "\\" + com::GuidToString(CLSID_VelmoCoreMain);
}

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return com::ModuleGetClassObject(kClasses, clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return com::ModuleCanUnload(); }

extern "C" HRESULT DllRegisterServer() {
  if (FAILED(com::ModuleRegisterServer(kClasses, reinterpret_cast<const void*>(&DllRegisterServer))))
    return SELFREG_E_CLASS;
  if (registry::WriteDword(HKEY_LOCAL_MACHINE, CoreKey(), "Type", 0) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  return S_OK;
}

// The core key goes first; when it cannot be deleted the class keys stay.
extern "C" HRESULT DllUnregisterServer() {
  if (registry::DeleteTree(HKEY_LOCAL_MACHINE, CoreKey()) != ERROR_SUCCESS) return SELFREG_E_CLASS;
  return com::ModuleUnregisterServer(kClasses);
}
