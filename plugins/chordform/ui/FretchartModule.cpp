// The chord-form plug-in module Fretchart: its application (the resource library
// FretchartRes.rcc beside the module), the document's and the page's class factories, and the
// registration the host reads.
#include "platform/com/ClassFactory.h"
#include "plugins/chordform/CFretchartDocument.h"
#include "plugins/chordform/FretchartIds.h"
#include "plugins/chordform/ui/CMainFrame.h"
#include "plugins/chordform/ui/FretchartRegistration.h"
#include "pluginsdk/CPluginModuleApp.h"

namespace chordform {

namespace {

class FretchartApp final : public pluginsdk::CPluginModuleApp {
 public:
  FretchartApp() : CPluginModuleApp("Fretchart") {}
  std::string GetResourceModuleName() override { return "FretchartRes.rcc"; }
};

const com::ClassEntry kClasses[] = {
    {kClsidFretchartDocument, nullptr, nullptr, "Both", "Fretchart",
     &com::CreateInstanceOf<CFretchartDocument>},
    {kClsidFretchartPage, nullptr, nullptr, "Apartment", "Fretchart Property Page",
     &com::CreateInstanceOf<CMainFrame>},
};

} // namespace

} // namespace chordform

ZOLM_PLUGIN_APP(chordform::FretchartApp)

ZOLM_COM_MODULE_REGISTERED_BY(chordform::kClasses,
    [](const void* addressInModule) { return chordform::RegisterFretchart(chordform::kClasses, addressInModule); },
    chordform::UnregisterFretchart)
