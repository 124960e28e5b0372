#pragma once
// The frame's commands that open the engines' dialogs: 32774 "Export Audio..." (the first
// selected audio block into a wave file), 32775 "Mixdown...", 32790-32794 the pages of "MIDI
// Setup", 32795-32796 the pages of "Audio Setup", 32798 "Metronome...", 32803 "Wave Editor
// Setting..." and 32850 "Tone Generator...", over the application's settings, ports, device
// core, system store and song. The setup commands stop the song first.

#include "pluginhost/PluginApplication.h"

#include <cstdint>

namespace app {

class CMainFrame;
class CVelmoApp;
class CommandDispatcher;

/// Registers the setup dialog commands of `frame` on `dispatcher`. [UI thread]
void InstallSetupDialogCommands(CommandDispatcher& dispatcher, CVelmoApp& app, CMainFrame& frame);

/// Shows the "Audio Setup" sheet on `page` (0 "Device", 1 "Others") over the application's
/// driver configuration, audio settings and current song (none at start-up); on OK the song
/// window's panes repaint when there is a `frame`. 1 on OK, else 0. [UI thread]
int ShowAudioSetup(CVelmoApp& app, CMainFrame* frame, int page);

/// The frame's command that runs `command` for a plug-in: the device page of "MIDI Setup" and
/// of "Audio Setup", "Metronome...", "Reset Audio "; 0 for the close request, no command.
std::uint16_t FrameCommandId(pluginhost::FrameCommand command);

} // namespace app
