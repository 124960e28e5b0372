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

namespace {

HRESULT RegisterModule(const void* addressInModule) {
  const HRESULT hr =
      pagehost::ControlRegisterServer(kClasses, kControls, addressInModule);
  if (FAILED(hr)) return hr;
  // The help entry is an extra: it never fails the registration.
  pluginsdk::RegisterQuickHelp(transport::kClsidDeckbar, transport::DeckbarString(transport::kStrHelpFile));
  return S_OK;
}

HRESULT UnregisterModule() {
  const HRESULT hr = pagehost::ControlUnregisterServer(kClasses, kControls);
  if (FAILED(hr)) return hr;
  pluginsdk::UnregisterQuickHelp(transport::kClsidDeckbar);
  return S_OK;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(kClasses, RegisterModule, UnregisterModule)
