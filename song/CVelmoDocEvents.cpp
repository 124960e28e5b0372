// CVelmoDoc: event access and event edits, with the rules for the master track's map events.
#include "song/CVelmoDoc.h"

#include "song/EventKinds.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace song {

// Reads the events of a track's blocks and edits them under the rules for tempo, meter and key
// events on the master track. The read methods go through ResolveEventBlock, while the edits take
// the block itself and refuse a link. SetEvent, InsertEvent and DeleteEvent need StepOpen() to
// hold; they check the rules, change the block, record an undo entry and then broadcast. Their
// refusals also leave a bit in m_editFlags, so the return value tells only part of the story.
// AddEventGrowBlock stands apart: it takes a song time, records no undo and moves the block's
// bounds to fit.
std::size_t CVelmoDoc::GetEventCount(Position track, Position block) const {
  const CBlock* b = ResolveEventBlock(track, block);
  return b ? b->Events().GetCount() : 0;
}

Position CVelmoDoc::FindEventPosition(Position track, Position block, std::int32_t index) const {
  const CBlock* b = ResolveEventBlock(track, block);
  // The sign is tested before the cast, which would turn -1 into the largest size_t.
  if (!b || index < 0) return nullptr;
  return b->Events().FindIndex(static_cast<std::size_t>(index));
}

bool CVelmoDoc::GetEventData(Position track, Position block, Position event, SongEventData& data,
                             bool absolute) const {
  const CBlock* owner = GetBlock(track, block);
  const CBlock* b = ResolveEventBlock(track, block);
  if (!b || !event) return false;
  // This copies the record but not the bytes behind longData, so a caller that changes or removes
  // the event must copy those first.
  data = b->Events().GetAt(event)->Data();
  // Event times count from the block's start. The start added is that of the block asked for, not
  // of the one a link resolves to: a link at 4000 reports an event at 100 as 4100.
  if (absolute) data.time += owner->Info().start;
  return true;
}

// On false, message and flag stay as they were, so callers preset them to the plain data-changed
// message and 0.
bool CVelmoDoc::MapEventKind(Position track, const SongEventData& e, GUID& message,
                             std::uint32_t& flag) const {
  if (!IsMaster(track)) return false;
  if (IsMeterEvent(e)) {
    message = MPMSG_METER_CHANGED;
    flag = kEditMeterChanged;
  } else if (IsTempoEvent(e)) {
    message = MPMSG_TEMPO_CHANGED;
    flag = kEditTempoChanged;
  } else if (IsKeyEvent(e)) {
    message = MPMSG_KEY_CHANGED;
    flag = kEditKeyChanged;
  } else {
    return false;
  }
  return true;
}

namespace {

/// A copy of `data` whose tempo is clamped; `bytes` holds the copied long data.
SongEventData ClampedTempo(const SongEventData& data, std::vector<std::uint8_t>& bytes) {
  SongEventData copy = data;
  if (!IsTempoEvent(data)) return copy;
  // The returned record points into this vector, so the caller must keep it alive and unresized
  // for as long as the record is in use.
  bytes.assign(4, 0);
  SetTempoEventData(ClampTempo(GetTempoFromEvent(data)), bytes.data());
  copy.longData = bytes.data();
  return copy;
}

} // namespace

// Returns where the event is after the edit. A changed time re-inserts the event, so callers must
// go on with the returned position and not the one they passed.
Position CVelmoDoc::SetEvent(Position track, Position block, Position event,
                             const SongEventData& requested, bool withExtension) {
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  CBlock* b = GetBlock(track, block);
  if (!StepOpen() || !b || !event) return nullptr;
  if (b->IsLink()) {
    m_editFlags |= kEditLinkRefused;
    return nullptr;
  }
  CSongEvent* e = b->Events().GetAt(event);
  // This refers to the live event, so whatever is needed after the change (time, undo copy) has to
  // be taken from it beforehand.
  const SongEventData& old = e->Data();
  std::vector<std::uint8_t> bytes;
  SongEventData data = ClampedTempo(requested, bytes);
  data.time = std::max(0, data.time);
  GUID message = MPMSG_DATA_CHANGED;
  std::uint32_t mapFlag = 0;
  std::int64_t timeFrom = 0;
  GUID oldMessage;
  std::uint32_t oldFlag = 0;
  // Both the old and the new data are classified, because an edit can turn a plain event into a
  // map event or the reverse.
  const bool oldMap = MapEventKind(track, old, oldMessage, oldFlag);
  GUID newMessage;
  std::uint32_t newFlag = 0;
  const bool newMap = MapEventKind(track, data, newMessage, newFlag);
  if (oldMap || newMap) {
    const bool meter = oldFlag == kEditMeterChanged || newFlag == kEditMeterChanged;
    const bool tempo = oldFlag == kEditTempoChanged || newFlag == kEditTempoChanged;
    if (tempo && IsAudioRecording()) {
      m_editFlags |= kEditRefusedBusy;
      return nullptr;
    }
    // The tempo or meter at tick 0 may change its value but not leave its place, since the song
    // needs one of each there.
    if ((meter || tempo) && old.time == 0 && data.time != 0) {
      m_editFlags |= kEditMapEventAtZero;
      return nullptr;
    }
    // If both are map events, the old kind decides: a tempo event turned into a meter is announced
    // as a tempo change.
    message = oldMap ? oldMessage : newMessage;
    mapFlag = oldMap ? oldFlag : newFlag;
    timeFrom = old.time;
  }
  std::uint32_t flags = 0x210000;
  const bool timeChanged = data.time != old.time;
  if (timeChanged) flags |= 0x10;
  if (withExtension && std::memcmp(&data.ext, &old.ext, sizeof data.ext) != 0) flags |= 0x2;

  Position pos = event;
  if (timeChanged) {
    // Only a change beyond the time keeps a copy of the old event.
    std::unique_ptr<CSongEvent> saved;
    CSongEvent probe;
    // The new data passes through a scratch event and is compared field by field, leaving out the
    // time. If nothing else differs, the undo entry needs just the old time. A failed SetData
    // counts as a difference.
    const bool onlyTime = probe.SetData(data, withExtension) && [&] {
      const SongEventData& n = probe.Data();
      if (n.type != old.type || n.channel != old.channel || n.length != old.length ||
          n.longSize != old.longSize || std::memcmp(n.data, old.data, 4) != 0)
        return false;
      if (n.longSize && std::memcmp(n.longData, old.longData, n.longSize) != 0) return false;
      return !withExtension || std::memcmp(&n.ext, &old.ext, sizeof n.ext) == 0;
    }();
    if (!onlyTime) {
      saved = NewSongEvent();
      if (!saved || !saved->SetData(old, true)) return nullptr;
    }
    const std::int32_t oldTime = old.time;
    // Events are kept in time order, so a new time means taking the event out and inserting it
    // again.
    std::unique_ptr<CSongEvent> object = b->RemoveEvent(event);
    if (!object->SetData(data, withExtension)) {
      b->InsertEventSorted(std::move(object));
      return nullptr;
    }
    object->SetTime(data.time);
    pos = b->InsertEvent(std::move(object));
    if (!pos) return nullptr;
    // Whatever still refers to the old position, the selection included, is carried over to the
    // new one.
    ReplaceEventPosition(event, pos);
    MoveEventSelection(event, pos);
    if (!Record(kUndoEventMoved, {PosWord(track), PosWord(block), PosWord(pos), IntWord(oldTime), 0,
                                  0},
                std::move(saved)))
      return nullptr;
  } else {
    // With the time unchanged the event is edited in place and keeps its position, so undo needs a
    // full copy of the old data.
    std::unique_ptr<CSongEvent> saved = NewSongEvent();
    if (!saved || !saved->SetData(old, true)) return nullptr;
    const std::int32_t oldTime = old.time;
    if (!e->SetData(data, withExtension)) return nullptr;
    if (!Record(kUndoEventChanged,
                {PosWord(track), PosWord(block), PosWord(pos), IntWord(oldTime), 0, 0},
                std::move(saved)))
      return nullptr;
  }
  m_editFlags |= mapFlag;
  // The second place is filled in only after a move, and timeFrom is nonzero only for a map event
  // that was past tick 0.
  Broadcast(message, MPDATA_EVENT, flags, {track, block, event},
            timeChanged ? CPosObj{track, block, pos} : CPosObj{}, timeFrom);
  GrowBlockToEvent(track, block, pos);
  if (b->Events().GetAt(pos)->Data().type == MPWAVE)
    m_services->LoadAudioEventData(track, block, pos);
  return pos;
}

Position CVelmoDoc::InsertEvent(Position track, Position block, const SongEventData& requested,
                                bool withExtension, std::uint32_t flags) {
  CBlock* b = GetBlock(track, block);
  if (!StepOpen() || !b) return nullptr;
  if (b->IsLink()) {
    m_editFlags |= kEditLinkRefused;
    return nullptr;
  }
  // Here a tempo event is refused on any track during audio recording; SetEvent and DeleteEvent
  // apply that rule on the master track alone.
  if (IsTempoEvent(requested) && IsAudioRecording()) {
    m_editFlags |= kEditRefusedBusy;
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  SongEventData data = ClampedTempo(requested, bytes);
  data.time = std::max(0, data.time);
  std::unique_ptr<CSongEvent> event = NewSongEvent();
  if (!event || !event->SetData(data, withExtension)) return nullptr;
  event->SetTime(data.time);
  const Position pos = b->InsertEvent(std::move(event));
  if (!pos) return nullptr;
  // Without an undo entry the insertion must not stand, so the event is taken out again.
  if (!Record(kUndoEventInserted, {PosWord(track), PosWord(block), PosWord(pos), 0, 0, 0})) {
    b->RemoveEvent(pos);
    return nullptr;
  }
  if (flags & 4) SelectEvent(track, block, pos);
  GUID message = MPMSG_DATA_CHANGED;
  std::uint32_t mapFlag = 0;
  if (MapEventKind(track, data, message, mapFlag)) {
    m_editFlags |= mapFlag;
    Broadcast(message, MPDATA_EVENT, MPFLAG_INSERTED, {}, {track, block, pos}, data.time);
  } else {
    Broadcast(MPMSG_DATA_CHANGED, MPDATA_EVENT, MPFLAG_INSERTED, {}, {track, block, pos});
  }
  GrowBlockToEvent(track, block, pos);
  if (data.type == MPWAVE) m_services->LoadAudioEventData(track, block, pos);
  return pos;
}

// True does not prove that the event is gone: an unforced delete of the tempo or meter at tick 0
// keeps it, sets kEditMapEventAtZero and still returns true. The force argument lifts that rule
// only, not the link or recording checks.
bool CVelmoDoc::DeleteEvent(Position track, Position block, Position event, bool force) {
  CBlock* b = GetBlock(track, block);
  if (!StepOpen() || !b || !event) return false;
  if (b->IsLink()) {
    m_editFlags |= kEditLinkRefused;
    return false;
  }
  const SongEventData& data = b->Events().GetAt(event)->Data();
  GUID message = MPMSG_DATA_CHANGED;
  std::uint32_t mapFlag = 0;
  const bool map = MapEventKind(track, data, message, mapFlag);
  if (map && (mapFlag == kEditMeterChanged || mapFlag == kEditTempoChanged) && data.time == 0 &&
      !force) {
    m_editFlags |= kEditMapEventAtZero;
    return true;
  }
  if (map && mapFlag == kEditTempoChanged && IsAudioRecording()) {
    m_editFlags |= kEditRefusedBusy;
    return false;
  }
  // Copied now because data refers into the event that is about to leave the block.
  const std::int32_t time = data.time;
  // The event is not destroyed but moved to the bin, and the undo entry names its position there.
  const Position bin = AddToEventBin(b->RemoveEvent(event));
  if (!bin) return false;
  ReplaceEventPosition(event, bin);
  DeselectEvent(event);
  if (!Record(kUndoEventDeleted, {PosWord(track), PosWord(block), PosWord(bin), 0, 0, 0}))
    return false;
  m_editFlags |= mapFlag;
  Broadcast(message, MPDATA_EVENT, MPFLAG_DELETED, {track, block, event}, {}, map ? time : 0);
  return true;
}

bool CVelmoDoc::AddEventGrowBlock(Position track, Position block, const SongEventData& requested,
                                  bool withExtension) {
  CBlock* b = GetBlock(track, block);
  if (!b || b->IsLink()) return false;
  SongLockHold hold(m_lock, CSongLock::Shared);  // nests as one more exclusive hold
  SongEventData data = requested;
  std::uint32_t blockFlags = 0;
  if (data.time < b->Info().start) {
    MusicalPosition at = TickToMeasure(data.time);
    at.beat = 1;
    at.tick = 0;
    const std::int32_t firstLength =
        MeasureToTick({2, 1, 0}) - MeasureToTick({1, 1, 0});
    // The block grows back to the start of the event's measure, but not below the length of
    // measure 1. With 400-tick measures, an event at 900 and a block at 1600 give a new start of
    // 800.
    const std::int32_t newStart = std::max(MeasureToTick(at), firstLength);
    const std::int32_t moved = b->Info().start - newStart;
    if (moved > 0) {
      SongBlockInfo info = b->Info();
      info.start = newStart;
      b->SetInfo(info, false);
      // Stored times are relative, so each grows by the distance the start moved back and the
      // events keep their song time.
      for (Position e = b->Events().GetHeadPosition(); e; e = e->next) {
        CSongEvent* event = b->Events().GetAt(e);
        event->SetTime(event->Data().time + moved);
      }
      blockFlags |= 0x80210010;
    }
  }
  // Must follow the shift above, as it uses the new start: 900 becomes 100 in a block now at 800.
  data.time -= b->Info().start;
  if (data.time < 0) return false;
  std::unique_ptr<CSongEvent> event = NewSongEvent();
  if (!event || !event->SetData(data, withExtension)) return false;
  event->SetTime(data.time);
  const std::int32_t length = data.length;
  const Position pos = b->InsertEvent(std::move(event));
  if (!pos) return false;
  // The end only ever grows: start 800, time 100 and length 480 push an end of 1200 to 1380.
  if (b->Info().start + data.time + length > b->Info().end) {
    SetDerivedBlockEnd(track, block, b->Info().start + data.time + length, false);
    blockFlags |= 0x10020;
  }
  if (blockFlags) Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, blockFlags, {track, block});
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_EVENT, MPFLAG_INSERTED, {}, {track, block, pos});
  return true;
}

} // namespace song
