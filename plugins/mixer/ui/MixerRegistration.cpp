#include "plugins/mixer/ui/MixerRegistration.h"

#include "platform/com/Border.h"
#include "platform/registry/Registry.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "plugins/mixer/ui/MixerResources.h"
#include "pluginsdk/PluginRegistration.h"

#include <string>

namespace mixerui {

namespace {

const pluginsdk::PluginEntry kPlugin{mixer::CLSID_NerbMixerDocument, pluginsdk::PluginList::Plugins,
                                     kMixerPluginType, kMixerNativeType};

std::string ClassKey(const CLSID& clsid) { return "CLSID\\" + com::GuidToString(clsid); }

} // namespace

HRESULT RegisterMixer(std::span<const com::ClassEntry> classes, const void* addressInModule) noexcept {
  const HRESULT hr = pluginsdk::PluginRegisterServer(classes, std::span(&kPlugin, 1), addressInModule);
  if (FAILED(hr)) return hr;
  return com::CallAtBorder([] {
    const QString help = MixerString(kStringHelpFile);
    if (!help.isEmpty() && registry::KeyExists(HKEY_LOCAL_MACHINE, kQuickHelpsKey))
      registry::WriteString(HKEY_LOCAL_MACHINE, kQuickHelpsKey, com::GuidToString(mixer::CLSID_NerbMixerDocument),
                            help.toStdString());
    return S_OK;
  });
}

HRESULT UnregisterMixer() noexcept {
  return com::CallAtBorder([] {
    if (registry::DeleteTree(HKEY_LOCAL_MACHINE, pluginsdk::PluginKeyOf(kPlugin)) != ERROR_SUCCESS ||
        registry::DeleteTree(HKEY_CLASSES_ROOT, ClassKey(mixer::CLSID_NerbMixerDocument)) != ERROR_SUCCESS ||
        registry::DeleteTree(HKEY_CLASSES_ROOT, ClassKey(mixer::CLSID_MixerPropertyPage)) != ERROR_SUCCESS)
      return SELFREG_E_CLASS;
    registry::DeleteValue(HKEY_LOCAL_MACHINE, kQuickHelpsKey, com::GuidToString(mixer::CLSID_NerbMixerDocument));
    return S_OK;
  });
}

} // namespace mixerui
