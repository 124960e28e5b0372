#pragma once
// The frame's setup commands that open the engines' setup dialogs: 32798 "Metronome..." and
// 32803 "Wave Editor Setting..." and 32850 "Tone Generator...", over the application's settings,
// ports, system store and current song.

namespace app {

class CMainFrame;
class CVelmoApp;
class CommandDispatcher;

/// Registers the setup dialog commands of `frame` on `dispatcher`. [UI thread]
void InstallSetupDialogCommands(CommandDispatcher& dispatcher, CVelmoApp& app, CMainFrame& frame);

} // namespace app
