/*
 * Implements the song-editing commands for tracks, blocks, displayed events and record settings.
 * Each handler asks the context for the current song when it runs, so the commands follow a change
 * of document and do nothing without one. The track, event and colour edits share one pattern:
 * take the song lock, check that there is something to do, open an undo step, change the song,
 * close the step. The guards pass 1 where the song is changed and 0 where it is just read.
 */
#include "app/ui/SongEditCommands.h"

#include "app/CSongLockGuard.h"
#include "app/settings/AppSettings.h"
#include "app/ui/CommandDispatcher.h"
#include "platform/com/WideText.h"
#include "song/CBlock.h"
#include "song/CVelmoDoc.h"
#include "views/model/CBlockCommands.h"

#include <vector>

namespace app {

namespace {

enum : std::uint16_t {
  kInsertTrack = 32807,
  kDeleteTrack = 32808,
  kRecordMode = 50040,
  kRecordType = 50041,
  kBlockColour = 33114,
  kMoveBlock = 32785,
  kDeleteDisplayedEvents = 33329,
};

// Bits of a track's paramViewMask that DeleteDisplayedEvents tests to find out what the lane
// shows.
constexpr std::uint32_t kShowsControlChange = 0x100;
constexpr std::uint32_t kShowsPitchBend = 0x800;

constexpr std::uint32_t kMakeCurrent = 0x4;

void InsertTrack(song::CVelmoDoc& doc) {
  // Taken before the current track is read, so that the template and the insertion see the same
  // song state.
  CSongLockGuard guard(&doc, 1);
  song::SongTrackInfo current;
  const bool hasCurrent = doc.GetTrackInfo(doc.CurrentTrack(), current);
  const std::int32_t audioChannels =
      doc.AudioOutputPorts() ? static_cast<std::int32_t>(doc.AudioOutputPorts()->GetCount()) : 0;
  // If the undo step is refused, the song stays unchanged. A step that was opened must be closed
  // by EndUndo.
  if (!doc.BeginUndo("Insert Track")) return;
  doc.InsertTrack(NextTrackInfo(hasCurrent ? &current : nullptr, audioChannels), true, kMakeCurrent);
  doc.EndUndo(true);
}

void DeleteTrack(song::CVelmoDoc& doc) {
  CSongLockGuard guard(&doc, 1);
  // The current track is tested first, so no empty undo step is opened when there is nothing to
  // delete.
  if (!doc.CurrentTrack() || !doc.BeginUndo("Delete Track")) return;
  doc.DeleteTrack(doc.CurrentTrack());
  doc.EndUndo(true);
}

// Returns copies of the positions, so the edits that follow do not walk the live selection while
// they change the song.
std::vector<song::CPosObj> SelectedBlocks(const song::CVelmoDoc& doc) {
  std::vector<song::CPosObj> selected;
  for (const auto& [block, where] : doc.BlockSelection()) selected.push_back(where);
  return selected;
}

/// Deletes from every selected block the events its lane shows: pitch bends, or the control
/// changes of the lane's controller; a lane showing neither keeps its events.
void DeleteDisplayedEvents(song::CVelmoDoc& doc) {
  CSongLockGuard guard(&doc, 1);
  const std::vector<song::CPosObj> selected = SelectedBlocks(doc);
  if (selected.empty() || !doc.BeginUndo("Delete Event")) return;
  for (const song::CPosObj& where : selected) {
    song::SongTrackInfo track;
    const song::CBlock* block = doc.GetBlock(where.track, where.block);
    if (!block || !doc.GetTrackInfo(where.track, track)) continue;
    std::uint32_t type = 0;
    // Pitch bend wins when both bits are set: a mask of 0x900 deletes the pitch bends and keeps
    // the control changes.
    if (track.paramViewMask & kShowsPitchBend) type = MPPITCH_BEND;
    else if (track.paramViewMask & kShowsControlChange) type = MPCNTRL_CHNG;
    if (type == 0) continue;
    // Collected first: each deletion changes the list being walked.
    std::vector<song::Position> doomed;
    for (song::Position e = block->Events().GetHeadPosition(); e; e = e->next) {
      const song::SongEventData& data = block->Events().GetAt(e)->Data();
      // For control changes the first data byte is the controller number: with paramBytes[0] at 7,
      // controller 7 goes and controller 10 stays. Pitch bends need no such match.
      if (data.type == type && (type == MPPITCH_BEND || data.data[0] == track.paramBytes[0])) doomed.push_back(e);
    }
    for (song::Position e : doomed) doc.DeleteEvent(where.track, where.block, e, false);
  }
  doc.EndUndo(true);
}

/// Whether a selected block lies on a MIDI or an audio track.
bool HasEditableSelection(song::CVelmoDoc& doc) {
  CSongLockGuard guard(&doc, 0);
  for (const song::CPosObj& where : SelectedBlocks(doc)) {
    song::SongTrackInfo track;
    if (doc.GetTrackInfo(where.track, track) &&
        (track.kind == song::kTrackKindMidi || track.kind == song::kTrackKindAudio))
      return true;
  }
  return false;
}

/// Every selected block takes the chosen colour, in one undo step.
void ColourSelectedBlocks(song::CVelmoDoc& doc, std::uint32_t colour) {
  CSongLockGuard guard(&doc, 1);
  const std::vector<song::CPosObj> selected = SelectedBlocks(doc);
  if (selected.empty() || !doc.BeginUndo("Block Color")) return;
  for (const song::CPosObj& where : selected) {
    // The block's info is read, altered and written back whole, so its other properties are kept.
    // A block whose info cannot be read is skipped and the rest still take the colour.
    song::SongBlockInfo info;
    if (!doc.GetBlockInfo(where.track, where.block, info)) continue;
    info.colour = colour;
    doc.SetBlockInfo(where.track, where.block, info, true);
  }
  doc.EndUndo(true);
}

/// Applies a changed copy of the song's record settings; the application takes them over even
/// when the song refuses them (it does while it plays or records).
void ChangeRecordSettings(song::CVelmoDoc& doc, RecordPlaySettings* app,
                          const std::function<void(song::RecordSettings&)>& change) {
  song::RecordSettings record = doc.Player().record;
  change(record);
  doc.SetRecordSettings(record);
  if (!app) return;
  // The application keeps no punch points of its own (they stay cleared).
  app->mode = record.mode;
  app->type = record.type;
  app->folder = com::ToUtf8(record.audioFolder);
  app->fileName = com::ToUtf8(record.audioFileName);
}

} // namespace

// Derives the settings of a new track from the current one, moving to the next channel and the
// next index. Without a current track it starts from the initial values.
song::SongTrackInfo NextTrackInfo(const song::SongTrackInfo* current, std::int32_t audioChannels) {
  song::SongTrackInfo info;
  if (current) {
    info = *current;
    if (info.kind == song::kTrackKindMidi && info.channel != -1) {
      // Channels run from 0 to 15 and wrap: 9 becomes 10, 15 becomes 0. A channel of -1 is carried
      // over unchanged.
      info.channel = info.channel + 1 > 15 ? 0 : info.channel + 1;
    } else if (info.kind == song::kTrackKindAudio) {
      // Wraps at the number of audio outputs: with 4 of them, channel 3 is followed by 0. With
      // none, channel 0 stays 0.
      info.channel = info.channel + 1 >= audioChannels ? 0 : info.channel + 1;
    }
  } else {
    song::InitSongTrackInfo(info);
  }
  ++info.index;
  return info;
}

// Switches between 0 and 1; another value, such as 2, returns to 0.
std::uint32_t NextRecordMode(std::uint32_t mode) { return mode == 0 ? 1 : 0; }

// Cycles 0, 1, 2 and back to 0; a value above 2 also returns to 0.
std::uint32_t NextRecordType(std::uint32_t type) { return type <= 1 ? type + 1 : 0; }

// The handlers hold their own copies of the context or of its song callback, so the caller's
// context need not outlive this call. The record settings it points to must.
void InstallSongEditCommands(CommandDispatcher& dispatcher, SongEditContext context) {
  auto song = context.song;
  dispatcher.On(kInsertTrack, [song](std::uint16_t) {
    if (song::CVelmoDoc* doc = song()) InsertTrack(*doc);
  });
  dispatcher.OnUpdate(kInsertTrack, [song](std::uint16_t, CommandState& state) { state.enabled = song() != nullptr; });
  dispatcher.On(kDeleteTrack, [song](std::uint16_t) {
    if (song::CVelmoDoc* doc = song()) DeleteTrack(*doc);
  });
  dispatcher.OnUpdate(kDeleteTrack, [song](std::uint16_t, CommandState& state) {
    song::CVelmoDoc* doc = song();
    CSongLockGuard guard(doc, 0);
    state.enabled = doc && doc->CurrentTrack();
  });
  dispatcher.On(kBlockColour, [context](std::uint16_t) {
    song::CVelmoDoc* doc = context.song();
    if (!doc || !context.chooseColour) return;
    // The chooser starts from the colour of a default block, not from that of the selection. An
    // empty result leaves the song untouched.
    if (const std::optional<std::uint32_t> colour = context.chooseColour(song::SongBlockInfo{}.colour))
      ColourSelectedBlocks(*doc, *colour);
  });
  dispatcher.OnUpdate(kBlockColour, [song](std::uint16_t, CommandState& state) { state.enabled = song() != nullptr; });
  dispatcher.On(kMoveBlock, [context](std::uint16_t) {
    song::CVelmoDoc* doc = context.song();
    if (!doc || !context.chooseMove) return;
    // An empty result means that no move was chosen. Otherwise a command object is made for this
    // one move and bound to the song before it is used.
    if (const std::optional<BlockMove> move = context.chooseMove()) {
      views::CBlockCommands blocks;
      blocks.SetSongDocument(doc);
      blocks.OnMoveBlock(move->relative, move->ticks);
    }
  });
  // Like Cut: a selected block on a MIDI or audio track.
  dispatcher.OnUpdate(kMoveBlock, [song](std::uint16_t, CommandState& state) {
    song::CVelmoDoc* doc = song();
    state.enabled = doc && HasEditableSelection(*doc);
  });
  dispatcher.On(kDeleteDisplayedEvents, [song](std::uint16_t) {
    if (song::CVelmoDoc* doc = song()) DeleteDisplayedEvents(*doc);
  });
  dispatcher.OnUpdate(kDeleteDisplayedEvents, [song](std::uint16_t, CommandState& state) {
    song::CVelmoDoc* doc = song();
    state.enabled = doc && HasEditableSelection(*doc);
  });
  // The recording bar's commands do nothing without the bar.
  dispatcher.On(kRecordMode, kRecordType, [context](std::uint16_t command) {
    song::CVelmoDoc* doc = context.song();
    if (!doc || !context.hasRecordingBar || !context.hasRecordingBar()) return;
    ChangeRecordSettings(*doc, context.appRecord, [command](song::RecordSettings& r) {
      if (command == kRecordMode) r.mode = NextRecordMode(r.mode);
      else r.type = NextRecordType(r.type);
    });
  });
}

} // namespace app
