#include "plugins/chordform/ui/FretchartRegistration.h"

#include "platform/com/Border.h"
#include "platform/registry/Registry.h"
#include "plugins/chordform/FretchartIds.h"
#include "plugins/chordform/ui/ChordFormSkin.h"
#include "pluginsdk/PluginRegistration.h"

#include <string>

namespace chordform {

namespace {

const pluginsdk::PluginEntry kPlugin{kClsidFretchartDocument, pluginsdk::PluginList::Plugins,
                                     kFretchartPluginType, 0};

std::string ClassKey(const CLSID& clsid) { return "CLSID\\" + com::GuidToString(clsid); }

} // namespace

HRESULT RegisterFretchart(std::span<const com::ClassEntry> classes, const void* addressInModule) noexcept {
  const HRESULT hr = pluginsdk::PluginRegisterServer(classes, std::span(&kPlugin, 1), addressInModule);
  if (FAILED(hr)) return hr;
  return com::CallAtBorder([] {
    const std::string key = pluginsdk::PluginKeyOf(kPlugin);
    for (const auto& [name, value] : {std::pair{"ZolmMaxWidth", kMaxWidth}, std::pair{"ZolmMaxHeight", kMaxHeight},
                                      std::pair{"ZolmMinWidth", kMinWidth}, std::pair{"ZolmMinHeight", kMinHeight}})
      registry::WriteDword(HKEY_LOCAL_MACHINE, key, name, value);
    const std::optional<std::string> help = LayoutText(layout::kHelpFile);
    if (help && registry::KeyExists(HKEY_LOCAL_MACHINE, kQuickHelpsKey))
      registry::WriteString(HKEY_LOCAL_MACHINE, kQuickHelpsKey, com::GuidToString(kClsidFretchartDocument), *help);
    return S_OK;
  });
}

HRESULT UnregisterFretchart() noexcept {
  return com::CallAtBorder([] {
    if (registry::DeleteTree(HKEY_LOCAL_MACHINE, pluginsdk::PluginKeyOf(kPlugin)) != ERROR_SUCCESS ||
        registry::DeleteTree(HKEY_CLASSES_ROOT, ClassKey(kClsidFretchartDocument)) != ERROR_SUCCESS ||
        registry::DeleteTree(HKEY_CLASSES_ROOT, ClassKey(kClsidFretchartPage)) != ERROR_SUCCESS)
      return SELFREG_E_CLASS;
    registry::DeleteValue(HKEY_LOCAL_MACHINE, kQuickHelpsKey, com::GuidToString(kClsidFretchartDocument));
    return S_OK;
  });
}

} // namespace chordform
