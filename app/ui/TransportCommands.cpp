/*
 * Binds command numbers to small pieces of work on the song document. The installer wraps each
 * piece in a handler that asks for the current song when the command runs, so a song opened or
 * closed later needs no new registration. Transport work reads the state bits, changes the ones it
 * needs and writes the whole word back; locate work converts ticks to a measure position and back.
 */
#include "app/ui/TransportCommands.h"

#include "app/CSongLockGuard.h"
#include "app/ui/CommandDispatcher.h"
#include "song/CVelmoDoc.h"

namespace app {

namespace {

constexpr std::uint32_t kPlaying = song::kPlaying;
constexpr std::uint32_t kRecording = song::kRecording;

enum : std::uint16_t {
  kTrackSelectUp = 50000,
  kTrackSelectDown = 50001,
  kPlay = 50010,
  kStop = 50011,
  kPlayOrStop = 50012,
  kRecord = 50013,
  kSongTop = 50014,
  kSongEnd = 50015,
  kFastForward = 50016,
  kFastRewind = 50017,
  kLoop = 50018,
  kMetronome = 50019,
  kSync = 50020,
  kBackLocation = 50021,
};

// Playback is stopped before the position is read and started again only after the locate. The
// saved word is written back whole, so the other bits, recording among them, return with it.
void FastRewind(song::CVelmoDoc& doc) {
  const std::uint32_t bits = doc.TransportBits();
  const bool wasPlaying = bits & kPlaying;
  if (wasPlaying) doc.SetTransportState(bits & ~kPlaying);
  const song::MusicalPosition at = doc.TickToMeasure(doc.GetPlayPosition());
  doc.Locate(doc.MeasureToTick(FastRewindTarget(at)));
  if (wasPlaying) doc.SetTransportState(bits);
}

void SelectNeighbourTrack(song::CVelmoDoc& doc, bool up) {
  std::int32_t index = 0, count = 0;
  {
    // Lookup and count share one guard, so both describe the same track list.
    CSongLockGuard guard(&doc, 0);
    if (!doc.CurrentTrack() || !doc.GetTrackIndex(doc.CurrentTrack(), index)) return;
    count = static_cast<std::int32_t>(doc.GetTrackCount());
  }
  // The master track (index 0) is never selected this way.
  if (up ? index <= 1 : index + 1 >= count) return;
  CSongLockGuard guard(&doc, 1);
  doc.SetCurrentTrack(doc.FindTrackPosition(up ? index - 1 : index + 1));
}

} // namespace

// Measure 5 beat 2 gives 5.1.0, 5.1.0 gives 4.1.0, and 1.1.0 stays where it is.
song::MusicalPosition FastRewindTarget(song::MusicalPosition at) {
  const bool onBarLine = at.beat == 1 && at.tick == 0;
  return {onBarLine && at.measure > 1 ? at.measure - 1 : at.measure, 1, 0};
}

void InstallTransportCommands(CommandDispatcher& dispatcher, TransportCommandContext context) {
  // The song getter is copied into each handler, so the handlers don't depend on the context
  // outliving this call.
  auto on = [&dispatcher, song = context.song](std::uint16_t command,
                                               std::function<void(song::CVelmoDoc&)> work) {
    dispatcher.On(command, [song, work](std::uint16_t) {
      if (song::CVelmoDoc* doc = song()) work(*doc);
    });
    dispatcher.OnUpdate(command, [song](std::uint16_t, CommandState& state) {
      state.enabled = song() != nullptr;
    });
  };
  on(kPlay, [](song::CVelmoDoc& doc) { doc.SetTransportState(doc.TransportBits() | kPlaying); });
  on(kStop, [](song::CVelmoDoc& doc) {
    doc.SetTransportState(doc.TransportBits() & ~(kPlaying | kRecording));
  });
  on(kPlayOrStop, [](song::CVelmoDoc& doc) {
    const std::uint32_t bits = doc.TransportBits();
    // Stopping clears recording too, while starting leaves a recording bit that is already set, so
    // playback then begins with it.
    doc.SetTransportState(bits & kPlaying ? bits & ~(kPlaying | kRecording) : bits | kPlaying);
  });
  on(kRecord, [](song::CVelmoDoc& doc) { doc.SetTransportState(doc.TransportBits() ^ kRecording); });
  on(kSongTop, [](song::CVelmoDoc& doc) { doc.Locate(0); });
  on(kSongEnd, [](song::CVelmoDoc& doc) {
    std::int32_t end = 0;
    {
      // The guard covers only the read of the end tick and is released before the locate.
      CSongLockGuard guard(&doc, 0);
      end = doc.GetSongEndTick();
    }
    doc.Locate(end);
  });
  on(kFastForward, [](song::CVelmoDoc& doc) {
    const song::MusicalPosition at = doc.TickToMeasure(doc.GetPlayPosition());
    doc.Locate(doc.MeasureToTick({at.measure + 1, 1, 0}));
  });
  on(kFastRewind, FastRewind);
  on(kLoop, [](song::CVelmoDoc& doc) {
    const song::LoopSettings loop = doc.Player().loop;
    doc.SetLoop(loop.on ? 0 : 1, loop.start, loop.end);
  });
  on(kMetronome, [](song::CVelmoDoc& doc) { doc.SetClickMode(doc.Player().click.clickMode ? 0 : 1); });
  on(kSync, [store = context.storePlayMode](song::CVelmoDoc& doc) {
    // Steps through 0, 1, 2 and back to 0; the new mode is stored only if the document accepted
    // it.
    const std::uint32_t next = (doc.Player().sync.syncSource + 1) % 3;
    if (doc.SetPlayMode(next) && store) store(next);
  });
  on(kBackLocation, [back = context.backLocation](song::CVelmoDoc& doc) {
    doc.Locate(back ? back() : 0);
  });
  on(kTrackSelectUp, [](song::CVelmoDoc& doc) { SelectNeighbourTrack(doc, true); });
  on(kTrackSelectDown, [](song::CVelmoDoc& doc) { SelectNeighbourTrack(doc, false); });
}

} // namespace app
