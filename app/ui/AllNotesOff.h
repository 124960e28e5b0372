#pragma once
// Setup > "Send All Note Off" (33459): controller 123 ("all notes off") with value 0 on each of
// the 16 channels of every open device port of the song's MIDI output, through the song's live
// output. [UI thread]

#include <cstdint>
#include <functional>

namespace song {
class CVelmoDoc;
}

namespace app {

class CommandDispatcher;

/// Sends the messages for `doc`; nothing without a core or an open port.
void SendAllNoteOff(song::CVelmoDoc& doc);
/// Installs 33459 on the song `song` gives (null: the command does nothing).
void InstallAllNotesOffCommand(CommandDispatcher& commands, std::function<song::CVelmoDoc*()> song);

} // namespace app
