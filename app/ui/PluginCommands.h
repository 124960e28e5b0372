#pragma once
// The Plug-in menu's commands and the default-window choice: tool plug-ins open with their
// window (500 to 628); "Open" (650 to 778) brings a loaded plug-in forward, makes an audio
// mixer the song's mixer and shows its window, or opens the plug-in with its window (the song's
// mixer's item is checked); a plug-in that does not open is named in a message (4003 "Failed to
// Open %s", with ": it is open for another song." when another open song has it loaded); "Unload" (800 to 928) closes the loaded instance; a default-window item (33331 to
// 33458) becomes the default window.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pluginhost {
class CPluginList;
}

namespace song {
class CVelmoDoc;
}

namespace app {

class CommandDispatcher;

struct PluginCommandContext {
  std::function<song::CVelmoDoc*()> song;
  /// The application's list of registered plug-ins.
  std::function<pluginhost::CPluginList*()> registered;
  /// Makes the mixer of `clsid` the song's (engine connection stopped around it); true on
  /// success.
  std::function<bool(song::CVelmoDoc&, const std::string& clsid)> selectMixer;
  /// Stores the default window's class ("Settings" "Default Window").
  std::function<void(const std::string& clsid)> storeDefaultWindow;
  /// The open songs (the current one among them); a plug-in that does not open while another
  /// of them has it loaded is named with that reason.
  std::function<std::vector<song::CVelmoDoc*>()> songs;
};

void InstallPluginCommands(CommandDispatcher& dispatcher, PluginCommandContext context);

} // namespace app
