#include "app/ui/FramePlugins.h"

#include "pluginhost/CPluginList.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"

namespace app {

std::vector<PluginMenuEntry> MenuEntriesOf(const pluginhost::CPluginList* list) {
  std::vector<PluginMenuEntry> entries;
  if (!list) return entries;
  for (POSITION position = list->GetHeadPosition(); position;) {
    const pluginhost::CPluginTable* entry = list->GetNext(position);
    entries.push_back({entry->Type(), entry->NativeType(), entry->ListIndex(), entry->Info().displayName});
  }
  return entries;
}

PluginLoaded LoadedIn(const pluginhost::CPluginManager* manager) {
  return [manager](std::uint32_t listIndex) {
    if (!manager) return false;
    const pluginhost::CPluginList& loaded = manager->Plugins();
    for (POSITION position = loaded.GetHeadPosition(); position;)
      if (loaded.GetNext(position)->ListIndex() == listIndex) return true;
    return false;
  };
}

} // namespace app
