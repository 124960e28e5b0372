/*
 * Registers the module in two stages: the SDK helper writes the class and plug-in keys, then the
 * panel size, style folder and help file are added under the plug-in key. kPlugin identifies that
 * key in both directions, so registering and unregistering must keep using the same entry.
 */
#include "plugins/arranger/module/BandkitRegistration.h"

#include "platform/com/Border.h"
#include "platform/registry/Registry.h"
#include "plugins/arranger/catalogue/BandkitPaths.h"
#include "plugins/arranger/module/BandkitIds.h"
#include "plugins/arranger/module/CBandkitApp.h"
#include "pluginsdk/PluginRegistration.h"

#include <string>
#include <utility>

namespace arranger {

namespace {

const pluginsdk::PluginEntry kPlugin{kClsidBandkitDocument, pluginsdk::PluginList::Plugins, kBandkitPluginType, 0};

/// The style folder as the host reads it: without the trailing separator.
std::string StylePathValue() {
  std::string folder = StyleFolder();
  // Removes one separator only: "a/b/" becomes "a/b", and an empty folder stays empty.
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

} // namespace

HRESULT RegisterBandkit(std::span<const com::ClassEntry> classes, const void* addressInModule) noexcept {
  const HRESULT hr = pluginsdk::PluginRegisterServer(classes, std::span(&kPlugin, 1), addressInModule);
  if (FAILED(hr)) return hr;
  // Building these strings can throw while this function is noexcept, so the work runs inside
  // CallAtBorder.
  return com::CallAtBorder([] {
    const std::string key = pluginsdk::PluginKeyOf(kPlugin);
    // Minimum and maximum share the same constants, which is what fixes the window size.
    const std::pair<const char*, DWORD> values[] = {
        {"ZolmParam", 1},
        {"ZolmMaxWidth", kBandkitWidth},
        {"ZolmMaxHeight", kBandkitHeight},
        {"ZolmMinWidth", kBandkitWidth},
        {"ZolmMinHeight", kBandkitHeight},
    };
    for (const auto& [name, value] : values) registry::WriteDword(HKEY_LOCAL_MACHINE, key, name, value);
    registry::WriteString(HKEY_LOCAL_MACHINE, key, "StylePath", StylePathValue());
    pluginsdk::RegisterQuickHelp(kClsidBandkitDocument, BandkitString(kHelpFileString).toStdString());
    return S_OK;
  });
}

HRESULT UnregisterBandkit() noexcept {
  const HRESULT hr = pluginsdk::PluginUnregisterRegistered(kPlugin, {kClsidBandkitDocument, kClsidBandkitPage});
  // The help entry is removed only after the keys are gone, so a failed attempt leaves it in
  // place.
  if (SUCCEEDED(hr)) pluginsdk::UnregisterQuickHelp(kClsidBandkitDocument);
  return hr;
}

} // namespace arranger
