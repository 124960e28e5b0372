/*
 * Looks up strings and pictures through the module app; without one, strings are empty and numbers
 * 0, while pictures are still sought under kMixerModule.
 */
#include "plugins/mixer/ui/MixerResources.h"

#include "pluginsdk/CPluginModuleApp.h"

namespace mixerui {

QString MixerString(UINT id) {
  const pluginsdk::CPluginModuleApp* app = pluginsdk::ModuleApp();
  return app ? app->LoadString(id) : QString();
}

// A string that reads "0" and a missing one give the same result.
int MixerNumber(UINT id) { return MixerString(id).trimmed().toInt(); }

BOOL LoadMixerPicture(pictures::CPngImage& picture, UINT id) {
  const pluginsdk::CPluginModuleApp* app = pluginsdk::ModuleApp();
  const std::string module = app ? app->ModuleName() : std::string(kMixerModule);
  return picture.LoadFromResource(module.c_str(), id, pictures::kPngResourceType);
}

} // namespace mixerui
