#pragma once
// Window layouts at work: capturing where the main window and the listed plug-ins' windows
// stand, and applying a stored layout (moving the main window, opening and placing the
// plug-ins it names, closing or hiding the other listed plug-in windows).

#include "app/store/CWindowLayout.h"

#include <functional>

namespace pluginhost {
class CPluginList;
class CPluginManager;
class IPluginWindows;
}

namespace app {

/// The main window's placement, read and written by the shell.
struct MainWindowPlacement {
  std::function<pluginpages::WindowPlacement()> get;
  std::function<void(const pluginpages::WindowPlacement&)> set;
};

/// A new layout named `name`: the main window's placement and, for every listed plug-in
/// (Type bit 0x2) of `manager` with a window, its class id and window placement. [UI thread]
CWindowLayout CaptureLayout(const std::string& name, const MainWindowPlacement& main,
                            pluginhost::CPluginManager* manager, pluginhost::IPluginWindows* windows);

/// Applies layout `index` of `list` (nothing for an index outside it). [UI thread]
void ApplyLayout(const CWindowLayoutList& list, std::size_t index, const MainWindowPlacement& main,
                 pluginhost::CPluginManager* manager, const pluginhost::CPluginList* registered,
                 pluginhost::IPluginWindows* windows);

} // namespace app
