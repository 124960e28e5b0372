/*
 * Replaces a stretch of controller or pitch-bend events in one block with values sampled from a
 * drawn shape. InsertCurveEvents builds a template event from the track's display settings, uses
 * it to choose which old events go, then inserts copies of it with new times and values. Callers
 * give song ticks, while events store times relative to the block's start, so both helpers depend
 * on that conversion.
 */
#include "views/model/CurveEvents.h"

#include "song/SongEventData.h"
#include "views/model/BlockEdits.h"

#include <algorithm>
#include <vector>

namespace views {

namespace {

constexpr std::int32_t kMaxController = 127, kMaxPitchBend = 16383;

/// Deletes the events like `like` (its type; a controller's number) from `from` to `to`.
void DeleteCurveRange(song::CVelmoDoc& doc, song::Position track, song::Position block,
                      const song::SongEventData& like, std::int32_t from, std::int32_t to) {
  const song::CBlock* b = doc.GetBlock(track, block);
  const std::int32_t start = b->Info().start;
  std::vector<song::Position> doomed;
  for (song::Position e = b->Events().GetHeadPosition(); e; e = e->next) {
    const song::SongEventData& d = b->Events().GetAt(e)->Data();
    // An event at time 200 in a block starting at 1000 is at song tick 1200. Both ends of the
    // range are included.
    const std::int32_t at = start + d.time;
    if (d.type != like.type || at < from || at > to) continue;
    if (like.type == MPCNTRL_CHNG && d.data[0] != like.data[0]) continue;
    doomed.push_back(e);
  }
  // Deletion waits until the walk is over, because the walk reads `next` from the positions being
  // deleted.
  for (const song::Position e : doomed) doc.DeleteEvent(track, block, e, false);
}

// `event` is a copy, so the caller's template keeps its fields. The caller has already raised
// negative values to 0, which the controller branch relies on.
void InsertValue(song::CVelmoDoc& doc, song::Position track, song::Position block,
                 song::SongEventData event, std::int32_t time, std::int32_t value) {
  event.time = time;
  if (event.type == MPPITCH_BEND) {
    value = std::clamp(value, 0, kMaxPitchBend);
    // The value is split into two 7-bit halves, low half first: 10000 becomes 16 and 78, since 78
    // * 128 + 16 = 10000.
    event.data[0] = static_cast<std::uint8_t>(value & 0x7F);
    event.data[1] = static_cast<std::uint8_t>(value >> 7);
  } else {
    event.data[1] = static_cast<std::uint8_t>(std::min(value, kMaxController));
  }
  // A failed insertion does not stop the run.
  doc.InsertEvent(track, block, event, false, 0);
}

} // namespace

bool InsertCurveEvents(song::CVelmoDoc& doc, song::Position track, song::Position block,
                       std::int32_t from, std::int32_t to, const CCurveShape& shape,
                       const TrackDisplay& display, std::int32_t interval) {
  song::SongBlockInfo info;
  if (!doc.GetBlockInfo(track, block, info)) return false;
  const std::int32_t end = std::min(PaneBlockEnd(doc, track, block, info), to);
  song::SongEventData event;
  song::InitSongEvent(event);
  // Pitch bend wins when both display bits are set.
  event.type = (display.flags & kDisplayPitchBend) ? MPPITCH_BEND : MPCNTRL_CHNG;
  event.channel = static_cast<std::uint32_t>(display.channel == -1 ? display.displayChannel : display.channel);
  event.data[0] = display.bytes[0];
  // The old events go before any insertion, otherwise the new ones would match the template and be
  // deleted too.
  DeleteCurveRange(doc, track, block, event, from, to);
  // A step of 0 or less would keep the loop from ending.
  const std::int32_t step = std::max(interval, 1);
  // Sampled values are at least 0, so -1 makes the first sample differ and be inserted.
  std::int32_t last = -1;
  std::int32_t t = from;
  for (; t < end; t += step) {
    const std::int32_t value = std::max(shape.ValueAt(t), 0);
    // Repeats are skipped: samples 5, 5, 6, 6 at ticks 0, 10, 20, 30 insert events at 0 and 20
    // only.
    if (value == last) continue;
    InsertValue(doc, track, block, event, t - info.start, value);
    last = value;
  }
  InsertValue(doc, track, block, event, end - info.start, std::max(shape.ValueAt(t), 0));
  return true;
}

} // namespace views
