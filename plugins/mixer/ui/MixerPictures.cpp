/*
 * Loads a mixer picture under the module app's own name, or under kMixerModule when there is no
 * module app.
 */
#include "plugins/mixer/ui/MixerPictures.h"

#include "pluginsdk/CPluginModuleApp.h"

namespace mixerui {

BOOL LoadMixerPicture(pictures::CPngImage& picture, UINT id) {
  const pluginsdk::CPluginModuleApp* app = pluginsdk::ModuleApp();
  const std::string module = app ? app->ModuleName() : std::string(kMixerModule);
  return picture.LoadFromResource(module.c_str(), id, pictures::kPngResourceType);
}

} // namespace mixerui
