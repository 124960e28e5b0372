#pragma once
// The frame's commands that change the song itself: Insert Track and Delete Track, Block
// Color, Move Block, Delete Event of Displayed Parameter, and the recording bar's Record Mode
// and Record Type.

#include "song/SongInfo.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace song {
class CVelmoDoc;
}

namespace views {
struct RecordPlaySettings;
}

namespace app {

class CommandDispatcher;

/// The record of the track Insert Track makes: a copy of the current track's (or a fresh one
/// without a current track) with the channel advanced (MIDI: 15 wraps to 0 and -1 stays;
/// audio: wraps at `audioChannels`) and the track number one higher.
song::SongTrackInfo NextTrackInfo(const song::SongTrackInfo* current, std::int32_t audioChannels);

/// Record Mode's next value: 1 after 0, else 0. Record Type's: 0, 1, 2 and back to 0 (any
/// value outside 0 and 1 gives 0).
std::uint32_t NextRecordMode(std::uint32_t mode);
std::uint32_t NextRecordType(std::uint32_t type);

/// What the Move Block dialog chose: a move of the selected blocks by `ticks` (relative), or
/// so that the first starts at `ticks`.
struct BlockMove {
  bool relative = false;
  std::int32_t ticks = 0;
};

/// What the commands need of the frame.
struct SongEditContext {
  std::function<song::CVelmoDoc*()> song;
  /// The application's record settings, which follow the song's.
  views::RecordPlaySettings* appRecord = nullptr;
  /// Whether there is a recording bar (transport bar type 2).
  std::function<bool()> hasRecordingBar;
  /// The colour dialog: the chosen colour (0x00BBGGRR) starting at `initial`, none on Cancel.
  std::function<std::optional<std::uint32_t>(std::uint32_t initial)> chooseColour;
  /// The Move Block dialog: the move chosen, none on Cancel.
  std::function<std::optional<BlockMove>()> chooseMove;
};

void InstallSongEditCommands(CommandDispatcher& dispatcher, SongEditContext context);

} // namespace app
