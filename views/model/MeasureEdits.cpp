/*
 * Opens or closes a span of measures by shifting whatever lies behind it. Both entry points run in
 * an undo step and turn measure numbers into ticks before the master track changes, so the later
 * block edits work with the same ticks as the event edits. The master track's events are shifted
 * first, then each remaining track has its blocks cut at the edges and moved or deleted. A false
 * from a helper is handed out through the step's callback.
 */
#include "views/model/MeasureEdits.h"

#include "song/EventKinds.h"
#include "song/SongEventData.h"
#include "views/model/BlockEdits.h"
#include "views/model/UndoStepScope.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace views {

namespace {

constexpr std::uint8_t kClocksPerClick = 24;
constexpr std::uint8_t kThirtySecondsPerQuarter = 8;

// A snapshot of where one block lies. Working from a list of these lets the loops below divide,
// move or delete blocks without walking the list they are changing.
struct BlockSpan {
  song::Position block;
  std::int32_t start;
  std::int32_t end;
  bool link;
};

// The track has to exist, as its pointer is used directly. Blocks whose info cannot be read are
// left out of the result.
std::vector<BlockSpan> BlocksOf(const song::CVelmoDoc& doc, song::Position track) {
  std::vector<BlockSpan> spans;
  const song::CTrack* t = doc.GetTrack(track);
  for (song::Position b = t->Blocks().GetHeadPosition(); b; b = b->next) {
    song::SongBlockInfo info;
    if (!doc.GetBlockInfo(track, b, info)) continue;
    spans.push_back({b, info.start, PaneBlockEnd(doc, track, b, info), info.kind == song::kBlockKindLink});
  }
  return spans;
}

/// Divides the track's normal blocks that start before `at` and end after it, at `at`.
bool DivideStraddling(song::CVelmoDoc& doc, song::Position track, std::int32_t at) {
  // Both comparisons are strict, so a block that merely starts or ends at `at` stays whole. With
  // `at` 3840, a block from 0 to 3840 is left alone and one from 1920 to 5760 is cut.
  for (const BlockSpan& s : BlocksOf(doc, track))
    if (!s.link && s.start < at && s.end > at && !doc.DivideBlock(track, s.block, at)) return false;
  return true;
}

/// Moves every block of the track that starts at or after `from` by `delta` (not below 0).
bool MoveBlocksFrom(song::CVelmoDoc& doc, song::Position track, std::int32_t from, std::int32_t delta) {
  std::vector<BlockSpan> spans = BlocksOf(doc, track);
  // Later blocks first when they move later, earlier first when they move earlier, so no
  // moved block passes one still to move.
  if (delta < 0) std::reverse(spans.begin(), spans.end());
  // The walk is from the back, so a list reversed above is visited in its original order. This
  // relies on BlocksOf giving the blocks by ascending start.
  for (auto s = spans.rbegin(); s != spans.rend(); ++s)
    if (s->start >= from && !doc.MoveBlock(track, s->block, track, std::max(0, s->start + delta)))
      return false;
  return true;
}

// Starts at the second track, since the first is the master track, which the two Shift functions
// handle. `next` is read after `f` returns, so `f` must leave its track in the list.
bool ForEachSongTrack(song::CVelmoDoc& doc, const std::function<bool(song::Position)>& f) {
  song::Position track = doc.GetFirstTrackPosition();
  for (track = track ? track->next : nullptr; track; track = track->next)
    if (!f(track)) return false;
  return true;
}

// The event stores the caller's pointer, so `bytes` must hold 5 bytes and outlive the returned
// event.
song::SongEventData MeterEvent(std::int32_t at, std::uint8_t* bytes) {
  song::SongEventData meter;
  song::InitSongEvent(meter);
  meter.type = MPMETA;
  meter.time = at;
  meter.longData = bytes;
  meter.longSize = 5;
  return meter;
}

// Moves the master events at or after `at` later by `len`, last one first, then writes the new
// time signature at `at`. Tick 0 is special: the old signature is copied to `len` and its event is
// reused for the new one.
bool ShiftMasterForInsert(song::CVelmoDoc& doc, std::int32_t at, std::int32_t len,
                          std::int32_t beats, std::int32_t power) {
  const song::Position track = doc.GetFirstTrackPosition();
  const song::CTrack* master = doc.GetTrack(track);
  if (!master) return false;
  const song::Position block = master->Blocks().GetHeadPosition();
  if (!block) return false;
  song::Position oldMeterAtZero = nullptr;
  for (song::Position e = doc.GetBlock(track, block)->Events().GetTailPosition(); e;) {
    // Taken before the event is changed, so the walk does not depend on where the event ends up.
    const song::Position prev = e->prev;
    song::SongEventData data;
    if (!doc.GetEventData(track, block, e, data, false)) return false;
    // Events are expected in time order, so the first one before `at` ends the walk from the tail.
    if (data.time < at) break;
    // A tempo at tick 0 stays there and so also covers measures inserted at the start of the song.
    if (data.time == 0 && song::IsTempoEvent(data)) {
      e = prev;
      continue;
    }
    if (data.time == 0 && song::IsMeterEvent(data)) {
      // The old signature resumes after the inserted measures.
      data.time = len;
      if (!doc.InsertEvent(track, block, data, true, 0)) return false;
      oldMeterAtZero = e;
    } else {
      data.time += len;
      if (!doc.SetEvent(track, block, e, data, true)) return false;
    }
    e = prev;
  }
  // The denominator is stored as a power of two: 6/8 is beats 6 and power 3.
  std::uint8_t bytes[5] = {0x58, static_cast<std::uint8_t>(beats), static_cast<std::uint8_t>(power),
                           kClocksPerClick, kThirtySecondsPerQuarter};
  const song::SongEventData meter = MeterEvent(at, bytes);
  // Overwriting the old event avoids a second signature at tick 0.
  if (oldMeterAtZero) return doc.SetEvent(track, block, oldMeterAtZero, meter, false) != nullptr;
  return doc.InsertEvent(track, block, meter, false, 0) != nullptr;
}

// Deletes the master events from `at` up to but not including `to` and pulls the later ones back.
// With `at` 3840 and `to` 7680, an event at 5000 goes and one at 9000 lands on 5160. A signature
// or tempo at tick 0 is kept, so the song still opens with one.
bool ShiftMasterForDelete(song::CVelmoDoc& doc, std::int32_t at, std::int32_t to) {
  const song::Position track = doc.GetFirstTrackPosition();
  const song::CTrack* master = doc.GetTrack(track);
  if (!master || !master->Blocks().GetHeadPosition()) return false;
  const song::Position block = master->Blocks().GetHeadPosition();
  // Collected first, because the loop below deletes and moves events of the list it would
  // otherwise be walking.
  std::vector<song::Position> events;
  for (song::Position e = doc.GetBlock(track, block)->Events().GetHeadPosition(); e; e = e->next)
    events.push_back(e);
  // Forwards: every moved event lands before the ones still to visit.
  for (const song::Position e : events) {
    song::SongEventData data;
    if (!doc.GetEventData(track, block, e, data, false)) return false;
    if (data.time >= to) {
      data.time -= to - at;
      if (!doc.SetEvent(track, block, e, data, true)) return false;
    } else if (data.time >= at &&
               !(data.time == 0 && (song::IsMeterEvent(data) || song::IsTempoEvent(data)))) {
      if (!doc.DeleteEvent(track, block, e, false)) return false;
    }
  }
  return true;
}

} // namespace

// For 6/8 (beats 6, power 3) this is three quarters of kOneMeasureTicks. Multiplying before
// dividing rounds only once. The power must not be negative, as it is a shift count.
std::int32_t MeasureLength(std::int32_t beats, std::int32_t denominatorPower) {
  return beats * kOneMeasureTicks / (1 << denominatorPower);
}

bool InsertMeasures(song::CVelmoDoc& doc, std::int32_t from, std::int32_t count, std::int32_t beats,
                    std::int32_t denominatorPower) {
  return RunInUndoStep(doc, kInsertMeasureStep, false, [&] {
    const std::int32_t at = doc.MeasureToTick({from, 1, 0});
    const std::int32_t len = count * MeasureLength(beats, denominatorPower);
    if (!ShiftMasterForInsert(doc, at, len, beats, denominatorPower)) return false;
    return ForEachSongTrack(doc, [&](song::Position track) {
      // The cut comes first: the rear half of a straddling block then starts exactly at `at` and
      // moves with the rest.
      return DivideStraddling(doc, track, at) && MoveBlocksFrom(doc, track, at, len);
    });
  });
}

bool DeleteMeasures(song::CVelmoDoc& doc, std::int32_t from, std::int32_t to) {
  if (from >= to) return false;
  return RunInUndoStep(doc, kDeleteMeasureStep, false, [&] {
    const std::int32_t at = doc.MeasureToTick({from, 1, 0});
    const std::int32_t end = doc.MeasureToTick({to, 1, 0});
    if (!ShiftMasterForDelete(doc, at, end)) return false;
    return ForEachSongTrack(doc, [&](song::Position track) {
      if (!DivideStraddling(doc, track, at) || !DivideStraddling(doc, track, end)) return false;
      // The spans are read anew because the cuts added blocks. A normal block now lies wholly
      // inside or outside the range, but link blocks were not cut, so one that only overlaps the
      // range is deleted whole.
      for (const BlockSpan& s : BlocksOf(doc, track))
        if (s.start < end && s.end > at && !doc.DeleteBlock(track, s.block)) return false;
      // The delta is negative: a block that started at `end` lands on `at`.
      return MoveBlocksFrom(doc, track, end, at - end);
    });
  });
}

} // namespace views
