/*
 * Reads a plug-in list for the menus: its entries as menu data, an entry by its list index, and a
 * test whether a manager holds a given index. LoadedIn builds its test on EntryWithIndex.
 */
#include "app/ui/FramePlugins.h"

#include "pluginhost/CPluginList.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"

namespace app {

std::vector<PluginMenuEntry> MenuEntriesOf(const pluginhost::CPluginList* list) {
  std::vector<PluginMenuEntry> entries;
  if (!list) return entries;
  // GetNext returns the current entry and moves `position` on; it becomes null after the last one.
  for (POSITION position = list->GetHeadPosition(); position;) {
    const pluginhost::CPluginTable* entry = list->GetNext(position);
    entries.push_back({entry->Type(), entry->NativeType(), entry->ListIndex(), entry->Info().displayName});
  }
  return entries;
}

pluginhost::CPluginTable* EntryWithIndex(const pluginhost::CPluginList* list, std::uint32_t listIndex) {
  // A null list starts with a null position, so the search ends at once. The first match wins.
  for (POSITION position = list ? list->GetHeadPosition() : nullptr; position;)
    if (pluginhost::CPluginTable* entry = list->GetNext(position); entry->ListIndex() == listIndex) return entry;
  return nullptr;
}

PluginLoaded LoadedIn(const pluginhost::CPluginManager* manager) {
  // The test keeps the raw pointer and searches the list on each call, so it sees later loads but
  // must not outlive the manager. A null manager answers false.
  return [manager](std::uint32_t listIndex) {
    return manager && EntryWithIndex(&manager->Plugins(), listIndex) != nullptr;
  };
}

} // namespace app
