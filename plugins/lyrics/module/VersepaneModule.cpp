// Versepane: the module that serves the lyrics document ("Karaoke") and its property page,
// lists the plug-in in the host's plug-in menu as a tool window (Type 0x12) with its smallest
// window size, and names its help file where the machine keeps a help list.
#include "plugins/lyrics/CVersepaneDocument.h"
#include "plugins/lyrics/DisplaySettings.h"
#include "plugins/lyrics/ui/CMainFrame.h"
#include "plugins/lyrics/ui/VersepaneResources.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"
#include "pluginsdk/CPluginModuleApp.h"
#include "pluginsdk/PluginRegistration.h"

namespace {

constexpr const char* kHelpFileName = "ZolmLyric.chm";
constexpr DWORD kMinWidth = 287;
constexpr DWORD kMinHeight = 104;

class VersepaneApp final : public pluginsdk::CPluginModuleApp {
 public:
  VersepaneApp() : CPluginModuleApp(lyrics::kVersepaneModule) {}
  std::string GetResourceModuleName() override { return std::string(lyrics::kVersepaneModule) + "Res.rcc"; }
};

const com::ClassEntry kClasses[] = {
    {lyrics::CLSID_VersepaneDocument, nullptr, nullptr, "Both", "Karaoke",
     &com::CreateInstanceOf<lyrics::CVersepaneDocument>},
    {lyrics::CLSID_VersepanePage, nullptr, nullptr, "Apartment", "Lyric Control Plugin Property Page",
     &com::CreateInstanceOf<lyrics::CMainFrame>},
};

const pluginsdk::PluginEntry kPlugins[] = {
    {lyrics::CLSID_VersepaneDocument, pluginsdk::PluginList::Plugins, 0x12, 0},
};

} // namespace

ZOLM_PLUGIN_APP(VersepaneApp)

namespace {

HRESULT RegisterModule(const void* addressInModule) {
  const HRESULT hr = pluginsdk::PluginRegisterServer(kClasses, kPlugins, addressInModule);
  if (FAILED(hr)) return hr;
  // The size limits and the help entry are extras: a failure to write them is not reported.
  registry::WriteDword(HKEY_LOCAL_MACHINE, lyrics::kVersepaneSettingsKey, "ZolmMinWidth", kMinWidth);
  registry::WriteDword(HKEY_LOCAL_MACHINE, lyrics::kVersepaneSettingsKey, "ZolmMinHeight", kMinHeight);
  pluginsdk::RegisterQuickHelp(lyrics::CLSID_VersepaneDocument, kHelpFileName);
  return S_OK;
}

HRESULT UnregisterModule() {
  const HRESULT hr = pluginsdk::PluginUnregisterServer(kClasses, kPlugins);
  if (FAILED(hr)) return hr;
  pluginsdk::UnregisterQuickHelp(lyrics::CLSID_VersepaneDocument);
  return S_OK;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(kClasses, RegisterModule, UnregisterModule)
