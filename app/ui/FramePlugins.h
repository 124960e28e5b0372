#pragma once
// The plug-in facts the frame's menus read: the registered plug-ins of the application's list
// and whether the song holds an instance of one.

#include "app/ui/PluginMenus.h"

namespace pluginhost {
class CPluginList;
class CPluginManager;
class CPluginTable;
} // namespace pluginhost

namespace app {

/// The entries of `list` in list order (none for a null list).
std::vector<PluginMenuEntry> MenuEntriesOf(const pluginhost::CPluginList* list);
/// True for a list index that `manager` holds an instance of (false without a manager).
PluginLoaded LoadedIn(const pluginhost::CPluginManager* manager);
/// The first entry of `list` with `listIndex`, or null (also for a null list).
pluginhost::CPluginTable* EntryWithIndex(const pluginhost::CPluginList* list, std::uint32_t listIndex);

} // namespace app
