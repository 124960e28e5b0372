// The module Deckbar: the transport bar control's class, its application and its
// registration, with the help entry where the help key exists.
#include "controls/host/ControlRegistration.h"
#include "controls/transport/CDeckbarCtrl.h"
#include "controls/transport/CTransportApp.h"
#include "controls/transport/DeckbarIds.h"
#include "pluginsdk/PluginRegistration.h"

namespace {

const com::ClassEntry kClasses[] = {
    {transport::kClsidDeckbar, transport::kDeckbarProgId, nullptr, "Apartment",
     transport::DeckbarString(transport::kStrTypeName), &com::CreateInstanceOf<transport::CDeckbarCtrl>},
};

const pagehost::ControlEntry kControls[] = {
    {transport::kClsidDeckbar, transport::kLibDeckbar, "1.0", "DeckbarLib", transport::kDeckbarMiscStatus, 0, false,
     false},
};

} // namespace

ZOLM_PLUGIN_APP(transport::CTransportApp)

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return com::ModuleGetClassObject(kClasses, clsid, iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return com::ModuleCanUnload(); }

extern "C" HRESULT DllRegisterServer() {
  const HRESULT hr =
      pagehost::ControlRegisterServer(kClasses, kControls, reinterpret_cast<const void*>(&DllRegisterServer));
  if (FAILED(hr)) return hr;
  // The help entry is an extra: it never fails the registration.
  pluginsdk::RegisterQuickHelp(transport::kClsidDeckbar, transport::DeckbarString(transport::kStrHelpFile));
  return S_OK;
}

extern "C" HRESULT DllUnregisterServer() {
  const HRESULT hr = pagehost::ControlUnregisterServer(kClasses, kControls);
  if (FAILED(hr)) return hr;
  pluginsdk::UnregisterQuickHelp(transport::kClsidDeckbar);
  return S_OK;
}
