/*
 * Writes the module's entries for the host and takes them away again, with one plug-in entry
 * serving both directions so that they name the same key. The shared plug-in registration runs
 * first; only when it succeeds are the window limits and the help file written.
 */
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

} // namespace

HRESULT RegisterFretchart(std::span<const com::ClassEntry> classes, const void* addressInModule) noexcept {
  const HRESULT hr = pluginsdk::PluginRegisterServer(classes, std::span(&kPlugin, 1), addressInModule);
  if (FAILED(hr)) return hr;
  return com::CallAtBorder([] {
    const std::string key = pluginsdk::PluginKeyOf(kPlugin);
    // Both heights are 265 while the widths run from 257 to 504, so only the width leaves the host
    // a range.
    for (const auto& [name, value] : {std::pair{"ZolmMaxWidth", kMaxWidth}, std::pair{"ZolmMaxHeight", kMaxHeight},
                                      std::pair{"ZolmMinWidth", kMinWidth}, std::pair{"ZolmMinHeight", kMinHeight}})
      registry::WriteDword(HKEY_LOCAL_MACHINE, key, name, value);
    pluginsdk::RegisterQuickHelp(kClsidFretchartDocument, LayoutText(layout::kHelpFile).value_or(""));
    return S_OK;
  });
}

HRESULT UnregisterFretchart() noexcept {
  const HRESULT hr = pluginsdk::PluginUnregisterRegistered(kPlugin, {kClsidFretchartDocument, kClsidFretchartPage});
  if (SUCCEEDED(hr)) pluginsdk::UnregisterQuickHelp(kClsidFretchartDocument);
  return hr;
}

} // namespace chordform
