// The Patchyard module: its class table, and its registration as a soft-synth plug-in of the
// program beside the class keys.
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"
#include "plugins/synthhost/CMyDoc.h"

namespace {

const com::ClassEntry kClasses[] = {
    {synthhost::kClsidPatchyard, nullptr, nullptr, "Apartment", "Patchyard4",
     &com::CreateInstanceOf<synthhost::CMyDoc>},
};

constexpr char kPluginKey[] = "Software\\Corvane\\Zolm\\PluginsNative\\{F4EB6540-9973-45FB-B903-28F612A63B56}";
/// The plug-in type of the soft-synth host: bit 2 has the sequencer hand it every audio block.
constexpr DWORD kPluginType = 66;

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return com::ModuleGetClassObject(kClasses, clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return com::ModuleCanUnload(); }

extern "C" HRESULT DllRegisterServer() {
  const HRESULT hr = com::ModuleRegisterServer(kClasses, reinterpret_cast<const void*>(&DllRegisterServer));
  if (FAILED(hr)) return hr;
  return registry::WriteDword(HKEY_LOCAL_MACHINE, kPluginKey, "Type", kPluginType) == ERROR_SUCCESS
             ? S_OK
             : SELFREG_E_CLASS;
}

extern "C" HRESULT DllUnregisterServer() {
  registry::DeleteTree(HKEY_LOCAL_MACHINE, kPluginKey);
  return com::ModuleUnregisterServer(kClasses);
}
