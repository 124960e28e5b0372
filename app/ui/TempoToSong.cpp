/*
 * Rewrites the set-tempo events in the first block of the first track to match the song's tempo
 * settings. WriteTempoToSong takes the lock, finds that block and opens the undo step; then
 * ScaleTempos or FixTempo edits the list that TempoEvents gathered.
 */
#include "app/ui/TempoToSong.h"

#include "app/CSongLockGuard.h"
#include "song/CTrack.h"
#include "song/CVelmoDoc.h"
#include "song/EventKinds.h"

#include <array>
#include <vector>

namespace app {

namespace {

constexpr const char* kStepName = "Tempo";

struct MasterBlock {
  song::Position track = nullptr;
  song::Position block = nullptr;
};

// Either position can stay null, for a song without tracks or a first track without blocks; the
// caller checks both before editing.
MasterBlock FindMasterBlock(song::CVelmoDoc& doc) {
  MasterBlock master;
  master.track = doc.GetFirstTrackPosition();
  if (song::CTrack* track = doc.GetTrack(master.track)) master.block = track->Blocks().GetHeadPosition();
  return master;
}

/// The set-tempo events of the block, in order, each with its record.
struct TempoEvent {
  song::Position position;
  song::SongEventData data;
};

// The walk finishes before the caller changes anything, so edits and deletions cannot disturb the
// e->next chain it follows.
std::vector<TempoEvent> TempoEvents(song::CVelmoDoc& doc, const MasterBlock& master) {
  std::vector<TempoEvent> events;
  for (song::Position e = doc.FindEventPosition(master.track, master.block, 0); e; e = e->next) {
    song::SongEventData data;
    if (doc.GetEventData(master.track, master.block, e, data, false) && song::IsTempoEvent(data))
      events.push_back({e, data});
  }
  return events;
}

// Only the tempo bytes are replaced; time and the other fields go back as read. With scale 0.5, a
// tempo of 500001 gives 250000.5 and is stored as 250000.
void ScaleTempos(song::CVelmoDoc& doc, const MasterBlock& master) {
  const float scale = doc.GetTempoSettings().scale;
  for (TempoEvent& event : TempoEvents(doc, master)) {
    // Truncated toward zero; SetEvent clamps it into the tempo range.
    const auto tempo = static_cast<std::uint32_t>(static_cast<float>(song::GetTempoFromEvent(event.data)) * scale);
    std::array<std::uint8_t, 4> bytes{};
    song::SetTempoEventData(tempo, bytes.data());
    event.data.longData = bytes.data();
    doc.SetEvent(master.track, master.block, event.position, event.data, false);
  }
}

// Keeps the first tempo event at time 0 and deletes the rest, a second one at time 0 included.
// With events at 0, 0 and 960, the first is rewritten and the other two go; with one at 960 alone,
// it goes and a new event is inserted.
void FixTempo(song::CVelmoDoc& doc, const MasterBlock& master) {
  song::Position kept = nullptr;
  std::vector<song::Position> others;
  for (const TempoEvent& event : TempoEvents(doc, master)) {
    if (!kept && event.data.time == 0)
      kept = event.position;
    else
      others.push_back(event.position);
  }
  for (song::Position e : others) doc.DeleteEvent(master.track, master.block, e, false);
  std::array<std::uint8_t, 4> bytes{};
  song::SetTempoEventData(doc.GetTempoSettings().fixedTempo, bytes.data());
  song::SongEventData tempo;
  song::InitSongEvent(tempo);
  tempo.type = MPMETA;
  tempo.longSize = static_cast<std::uint32_t>(bytes.size());
  tempo.longData = bytes.data();
  if (kept)
    doc.SetEvent(master.track, master.block, kept, tempo, false);
  else
    doc.InsertEvent(master.track, master.block, tempo, false, 0);
}

} // namespace

void WriteTempoToSong(song::CVelmoDoc& doc) {
  CSongLockGuard guard(&doc, 1);
  if (!guard.IsLocked()) return;
  const MasterBlock master = FindMasterBlock(doc);
  if (!master.track || !master.block) return;
  const song::TempoMode mode = doc.GetTempoSettings().mode;
  // The mode is tested first, so song mode opens no undo step. Past this line a step is open and
  // must reach EndUndo.
  if (mode == song::TempoMode::Song || !doc.BeginUndo(kStepName)) return;
  if (mode == song::TempoMode::Scaled)
    ScaleTempos(doc, master);
  else
    FixTempo(doc, master);
  doc.EndUndo(true);
}

} // namespace app
