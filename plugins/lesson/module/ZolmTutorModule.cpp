// The module zolmtutor: the lesson document's and its page's classes, the document's
// registration as a plug-in with its help file, and the module's application (resource
// library "zolmtutorRes.rcc").
#include "platform/registry/Registry.h"
#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/ui/CMainFrame.h"
#include "pluginsdk/CPluginModuleApp.h"
#include "pluginsdk/PluginRegistration.h"

namespace lesson {

namespace {

constexpr const char* kQuickHelpsKey = "SOFTWARE\\Corvane\\Zolm\\QuickHelps";
constexpr const char* kHelpFile = "zolmtutor.chm";
constexpr const char* kDocClassText = "{2F197520-D9D4-11D6-BC06-0020ED3988CE}";

class CLessonApp final : public pluginsdk::CPluginModuleApp {
public:
  CLessonApp() : CPluginModuleApp(kLessonModuleName) {}
  std::string GetResourceModuleName() override { return "zolmtutorRes.rcc"; }

private:
  static constexpr const char* kLessonModuleName = "zolmtutor";
};

const com::ClassEntry kClasses[] = {
    {kClsidLessonDoc, nullptr, nullptr, "Both", "Keyboard Lesson Plugin",
     &com::CreateInstanceOf<CEKB_Doc>},
    {kClsidLessonPage, nullptr, nullptr, "Both", "Keyboard Lesson Plugin Property Page",
     &com::CreateInstanceOf<CMainFrame>},
};

const pluginsdk::PluginEntry kPlugins[] = {
    {kClsidLessonDoc, pluginsdk::PluginList::Plugins, 18, 0},
};

} // namespace

} // namespace lesson

ZOLM_PLUGIN_APP(lesson::CLessonApp)

namespace {

HRESULT RegisterModule(const void* addressInModule) {
  const HRESULT hr = pluginsdk::PluginRegisterServer(
      lesson::kClasses, lesson::kPlugins, addressInModule);
  if (FAILED(hr)) return hr;
  return registry::WriteString(HKEY_LOCAL_MACHINE, lesson::kQuickHelpsKey, lesson::kDocClassText,
                               lesson::kHelpFile) == ERROR_SUCCESS
             ? S_OK
             : SELFREG_E_CLASS;
}

// Stops at the first failure; a key or value already gone counts as one.
HRESULT UnregisterModule() {
  const HRESULT hr = pluginsdk::PluginUnregisterServer(lesson::kClasses, lesson::kPlugins);
  if (FAILED(hr)) return hr;
  return registry::DeleteValue(HKEY_LOCAL_MACHINE, lesson::kQuickHelpsKey, lesson::kDocClassText) ==
                 ERROR_SUCCESS
             ? S_OK
             : SELFREG_E_CLASS;
}

} // namespace

ZOLM_COM_MODULE_REGISTERED_BY(lesson::kClasses, RegisterModule, UnregisterModule)
