// The arranger module Bandkit: its application (the resource library BandkitRes.rcc beside
// the module), the document's and the page's class factories, and the registration the host
// reads.
#include "platform/com/ClassFactory.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/module/BandkitIds.h"
#include "plugins/arranger/module/BandkitRegistration.h"
#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/CMainFrame.h"

namespace arranger {

namespace {

const com::ClassEntry kClasses[] = {
    {kClsidBandkitDocument, nullptr, nullptr, "Both", "Bandkit", &com::CreateInstanceOf<CAutoAccompDocument>},
    {kClsidBandkitPage, nullptr, nullptr, "Apartment", "Bandkit Property Page", &com::CreateInstanceOf<CMainFrame>},
};

} // namespace

} // namespace arranger

ZOLM_PLUGIN_APP(arranger::CBandkitApp)

ZOLM_COM_MODULE_REGISTERED_BY(arranger::kClasses,
    [](const void* addressInModule) { return arranger::RegisterBandkit(arranger::kClasses, addressInModule); },
    arranger::UnregisterBandkit)
