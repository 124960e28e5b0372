#pragma once
// The frame's commands that open its small dialogs: 32772 "Sync Settings..." (the song is
// stopped first), 32799 "Record/Playback...", 32801 "Remote Control..." and 32816 "Set..." of
// the window layouts (the Layout menu is rebuilt after its OK), and the layout entries 32840
// to 32844 that apply a stored layout; over the application's settings, ports, system store
// and current song.

namespace app {

class CMainFrame;
class CVelmoApp;
class CommandDispatcher;

/// Registers the dialog commands of `frame` on `dispatcher`. [UI thread]
void InstallDialogCommands(CommandDispatcher& dispatcher, CVelmoApp& app, CMainFrame& frame);

} // namespace app
