#pragma once
// The transport commands of the frame (50010 to 50021: play, stop, record, the locate steps,
// loop, metronome, sync and back location) and the track-select commands (50000, 50001), on
// the frame's song.

#include "song/CMeterMap.h"

#include <cstdint>
#include <functional>

namespace song {
class CVelmoDoc;
}

namespace app {

class CommandDispatcher;

/// Where Fast Rewind goes from `at`: the start of its measure, or of the one before when `at`
/// stands exactly on a bar line above measure 1.
song::MusicalPosition FastRewindTarget(song::MusicalPosition at);

/// What the commands need of the frame.
struct TransportCommandContext {
  /// The frame's song, or null (the commands then do nothing).
  std::function<song::CVelmoDoc*()> song;
  /// The last located position (message 1254 code 8).
  std::function<std::int32_t()> backLocation;
  /// The application's sync record takes the new play mode as its first word.
  std::function<void(std::uint32_t playMode)> storePlayMode;
};

/// Registers the commands and their update handlers on `dispatcher`.
void InstallTransportCommands(CommandDispatcher& dispatcher, TransportCommandContext context);

} // namespace app
