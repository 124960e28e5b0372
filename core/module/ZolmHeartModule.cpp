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

HRESULT RegisterModule(const void* addressInModule) {
  if (FAILED(com::ModuleRegisterServer(kClasses, addressInModule)))
    return SELFREG_E_CLASS;
  if (registry::WriteDword(HKEY_LOCAL_MACHINE, CoreKey(), "Type", 0) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  return S_OK;
}

// The core key goes first; when it cannot be deleted the class keys stay.
HRESULT UnregisterModule() {
  if (registry::DeleteTree(HKEY_LOCAL_MACHINE, CoreKey()) != ERROR_SUCCESS) return SELFREG_E_CLASS;
  return com::ModuleUnregisterServer(kClasses);
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(kClasses, RegisterModule, UnregisterModule)
