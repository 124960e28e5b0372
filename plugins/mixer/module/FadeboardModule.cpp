// Fadeboard: the mixer module. Its application makes sure both audio input template folders
// exist and registers the resource library FadeboardRes.rcc beside the module; it serves the
// mixer document and the mixer's property page, opens effect editors as its windows, and
// registers the document as the program's
// audio mixer (Type 322, NativeType 0x80000002: an audio mixer, single instance).
#include "platform/com/ClassFactory.h"
#include "plugins/mixer/AudioInputTemplates.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "plugins/mixer/ui/MixerRegistration.h"
#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/effects/CEffectFrame.h"
#include "plugins/mixer/ui/page/CFadeboardDocument.h"
#include "plugins/mixer/ui/page/CMainFrame.h"
#include "pluginsdk/CPluginModuleApp.h"
#include "shared/pictures/GdiPlusSession.h"

#include <filesystem>
#include <system_error>

namespace mixerui {

namespace {

class CMixerApp final : public pluginsdk::CPluginModuleApp {
 public:
  CMixerApp() : CPluginModuleApp(kMixerModule) {}

  bool InitInstance() override {
    for (mixer::TemplateFolder folder : {mixer::TemplateFolder::Shared, mixer::TemplateFolder::User}) {
      const std::filesystem::path path = mixer::GetTemplateFolder(folder);
      std::error_code error;  // a folder that cannot be made shows when a template is used
      if (!path.empty()) std::filesystem::create_directories(path, error);
    }
    pictures::StartGdiPlus();
    mixer::SetEffectEditorFactory(&OpenEffectEditor);
    return CPluginModuleApp::InitInstance();
  }

  int ExitInstance() override {
    const int result = CPluginModuleApp::ExitInstance();
    mixer::SetEffectEditorFactory(nullptr);
    pictures::StopGdiPlus();
    return result;
  }

  std::string GetResourceModuleName() override { return std::string(kMixerModule) + "Res.rcc"; }
};

const com::ClassEntry kClasses[] = {
    {mixer::CLSID_NerbMixerDocument, nullptr, nullptr, "Both", "Mixer", &com::CreateInstanceOf<CFadeboardDocument>},
    {mixer::CLSID_MixerPropertyPage, nullptr, nullptr, "Apartment", "Mixer Plugin Property Page",
     &com::CreateInstanceOf<CMainFrame>},
};

}  // namespace

}  // namespace mixerui

ZOLM_PLUGIN_APP(mixerui::CMixerApp)

ZOLM_COM_MODULE_REGISTERED_BY(mixerui::kClasses,
    [](const void* addressInModule) { return mixerui::RegisterMixer(mixerui::kClasses, addressInModule); },
    mixerui::UnregisterMixer)
