// CVelmoDoc: the repairs that keep the master track's first block sound: a tempo and a meter at
// tick 0, one tempo and one meter per tick, meter changes on measure starts.
#include "song/CVelmoDoc.h"

#include "song/EventKinds.h"

#include <vector>

namespace song {

// Repairs the tempo and meter events in the master track's first block. One method adds a missing
// tempo or meter at tick 0, one drops repeated tempos, and one drops repeated meters and moves the
// rest to measure starts. They walk the list in time order, and of several events on one tick the
// first stays. Repairs made through DeleteEvent and SetEvent need StepOpen() to hold and can be
// undone; those made on the block directly are not recorded.
bool CVelmoDoc::EnsureInitialTempoAndMeter() {
  SongLockHold hold(m_lock, CSongLock::Shared);
  CBlock* master = GetMasterBlock();
  if (!master) return false;
  bool meter = false;
  bool tempo = false;
  for (Position p = master->Events().GetHeadPosition(); p; p = p->next) {
    const SongEventData& e = master->Events().GetAt(p)->Data();
    if (e.time != 0) break;
    meter = meter || IsMeterEvent(e);
    tempo = tempo || IsTempoEvent(e);
  }
  static std::uint8_t kTempo[] = {0x51, 0x07, 0xA1, 0x20};
  static std::uint8_t kMeter[] = {0x58, 0x04, 0x02, 0x18, 0x08};
  auto addAtHead = [&](std::uint8_t* bytes, std::uint32_t size) {
    std::unique_ptr<CSongEvent> event = NewSongEvent();
    SongEventData record;
    record.type = MPMETA;
    record.longData = bytes;
    record.longSize = size;
    if (!event || !event->SetData(record, false)) return false;
    try {
      master->Events().AddHead(std::move(event));
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  };
  // Each goes to the head, so when both are missing the meter ends up before the tempo.
  if (!tempo && !addAtHead(kTempo, sizeof kTempo)) return false;
  if (!meter && !addAtHead(kMeter, sizeof kMeter)) return false;
  return true;
}

bool CVelmoDoc::RefreshMasterTempoEvents(bool direct) {
  const CTrack* masterTrack = GetMasterTrack();
  CBlock* master = GetMasterBlock();
  if (!master) return false;
  const Position track = m_tracks.GetHeadPosition();
  const Position block = masterTrack->Blocks().GetHeadPosition();
  bool kept = false;
  std::int32_t keptTick = 0;
  for (Position p = master->Events().GetHeadPosition(); p;) {
    // Read first, because p may be removed below.
    const Position next = p->next;
    const SongEventData& e = master->Events().GetAt(p)->Data();
    if (IsTempoEvent(e)) {
      // The kept flag is needed because keptTick starts at 0: without it the first tempo at tick 0
      // would pass for a repeat.
      if (kept && e.time == keptTick) {
        // Direct removal skips undo and broadcasts. The other path forces the delete, or a repeat
        // at tick 0 would be refused.
        if (direct)
          master->RemoveEvent(p);
        else if (!DeleteEvent(track, block, p, true))
          return false;
      } else {
        kept = true;
        keptTick = e.time;
      }
    }
    p = next;
  }
  return true;
}

bool CVelmoDoc::RebuildMasterTrackEvents() {
  const CTrack* masterTrack = GetMasterTrack();
  CBlock* master = GetMasterBlock();
  if (!master) return false;
  const Position track = m_tracks.GetHeadPosition();
  const Position block = masterTrack->Blocks().GetHeadPosition();
  std::vector<Position> meters;
  bool kept = false;
  std::int32_t keptTick = 0;
  for (Position p = master->Events().GetHeadPosition(); p;) {
    const Position next = p->next;
    const SongEventData& e = master->Events().GetAt(p)->Data();
    if (IsMeterEvent(e)) {
      if (kept && e.time == keptTick) {
        if (!DeleteEvent(track, block, p, true)) return false;
      } else {
        kept = true;
        keptTick = e.time;
        // Positions are gathered before any move, since SetEvent re-inserts events and would
        // disturb a running walk.
        meters.push_back(p);
      }
    }
    p = next;
  }
  CMeter previous;
  for (Position p : meters) {
    SongEventData data;
    if (!GetEventData(track, block, p, data, false)) return false;
    CMeter meter = MeterFromEvent(data);
    meter.tick = data.time;
    if (data.time == 0) {
      previous = meter;
      continue;
    }
    const std::int32_t a = previous.ticksPerMeasure;
    if (a <= 0) return false;
    const std::int32_t diff = meter.tick - previous.tick;
    // Measures are counted from the previous meter as already repaired. With 400 ticks per measure
    // and that meter at 0, a change at 1000 gives q 2 and r 200, so it moves back to 800.
    const std::int32_t r = diff % a;
    const std::int32_t q = diff / a;
    if (r == 0) {
      meter.measure = previous.measure + q;
      previous = meter;
      continue;
    }
    std::int32_t t = meter.tick - r;
    std::int32_t m = previous.measure + q;
    // Rounding down can land on the previous meter or before it, so whole measures are added until
    // the change falls in a later one: a change at 300 rounds to 0 and then goes to 400.
    while (m <= previous.measure) {
      ++m;
      t += a;
    }
    // SetEvent copies the record: keep the long data alive through a copy of the event.
    std::unique_ptr<CSongEvent> copy = NewSongEvent();
    if (!copy || !copy->SetData(data, true)) return false;
    SongEventData moved = copy->Data();
    moved.time = t;
    if (!SetEvent(track, block, p, moved, true)) return false;
    meter.tick = t;
    meter.measure = m;
    previous = meter;
  }
  return true;
}

} // namespace song
