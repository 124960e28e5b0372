/*
 * Registers and unregisters the mixer through one shared plug-in entry, touching the quick help
 * only after the keys themselves succeeded.
 */
#include "plugins/mixer/ui/MixerRegistration.h"

#include "platform/com/Border.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "plugins/mixer/ui/MixerResources.h"
#include "pluginsdk/PluginRegistration.h"

#include <string>

namespace mixerui {

namespace {

const pluginsdk::PluginEntry kPlugin{mixer::CLSID_NerbMixerDocument, pluginsdk::PluginList::Plugins,
                                     kMixerPluginType, kMixerNativeType};

} // namespace

HRESULT RegisterMixer(std::span<const com::ClassEntry> classes, const void* addressInModule) noexcept {
  const HRESULT hr = pluginsdk::PluginRegisterServer(classes, std::span(&kPlugin, 1), addressInModule);
  if (FAILED(hr)) return hr;
  // Building the help file name allocates strings and can throw, which a noexcept function must
  // not let out, so it runs inside CallAtBorder.
  return com::CallAtBorder([] {
    pluginsdk::RegisterQuickHelp(mixer::CLSID_NerbMixerDocument, MixerString(kStringHelpFile).toStdString());
    return S_OK;
  });
}

HRESULT UnregisterMixer() noexcept {
  const HRESULT hr =
      pluginsdk::PluginUnregisterRegistered(kPlugin, {mixer::CLSID_NerbMixerDocument, mixer::CLSID_MixerPropertyPage});
  // When a key could not be deleted, the help value stays as well.
  if (SUCCEEDED(hr)) pluginsdk::UnregisterQuickHelp(mixer::CLSID_NerbMixerDocument);
  return hr;
}

} // namespace mixerui
