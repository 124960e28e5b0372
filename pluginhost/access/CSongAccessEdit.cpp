// CSongAccess: changes of tracks, blocks and events under the caller's exclusive hold.
#include "pluginhost/access/CSongAccess.h"

#include "pluginhost/CPluginManager.h"
#include "pluginhost/access/SongItems.h"
#include "pluginhost/access/SongRecords.h"

#include <algorithm>
#include <cstdint>

namespace pluginhost::access {

namespace {

using song::CVelmoDoc;
using song::Position;

/// The song's lock held exclusive by the calling thread: the condition of every change.
CVelmoDoc* WritableDocument(CPluginManager& manager) {
  // Null stands for both refusals, no song and no exclusive hold by this thread, so the callers
  // need a single test and answer E_FAIL for either.
  CVelmoDoc* doc = manager.Document();
  return doc && doc->Lock().IsWriteLockedByCaller() ? doc : nullptr;
}

/// A selection-only change: one data message, no undo step.
void BroadcastMarked(CVelmoDoc& doc, _MPDATA_TYPE type, const tagMPID& id) {
  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_DATA_CHANGED;
  message.eType = type;
  message.dwFlags = MPFLAG_CHANGED | MPMASK_SELECTION;
  message.SrcId = id;
  doc.BroadcastMessage(message);
}

/// Ticks of an event record's time: its low 32 bits, never negative.
std::int32_t EventTick(LONGLONG time) {
  // The cast keeps the low half and then reads it as signed: 0x100000064 gives 100, while
  // 0xFFFFFFFF reads as -1 and is raised to 0.
  return std::max<std::int32_t>(0, static_cast<std::int32_t>(static_cast<std::uint32_t>(time)));
}

} // namespace

// The hold is tested before the arguments, so a thread without it gets E_FAIL whatever it passes.
// `type` alone decides which structure `info` is read as, so the two must agree. The id goes on by
// reference because the setters write the item's new handle into it.
HRESULT CSongAccess::MPSet(tagMPID* id, _MPDATA_TYPE type, const void* info, DWORD mask) {
  CVelmoDoc* doc = WritableDocument(m_manager);
  if (!doc) return E_FAIL;
  if (type < MPDATA_TRACK || type > MPDATA_EVENT) return E_INVALIDARG;
  if (!id || !info) return E_POINTER;
  if (type == MPDATA_TRACK) return SetTrack(*doc, *id, *static_cast<const _MPTRACKINFO*>(info), mask);
  if (type == MPDATA_BLOCK) return SetBlock(*doc, *id, *static_cast<const _MPBLOCKINFO*>(info), mask);
  return SetEvent(*doc, *id, *static_cast<const tagMPEVENT*>(info), mask);
}

// Selection is applied first and apart from the record. A mask of exactly MPMASK_SELECTION ends
// there with one message; with other bits set, the record is changed as well.
HRESULT CSongAccess::SetTrack(CVelmoDoc& doc, tagMPID& id, const _MPTRACKINFO& info,
                              DWORD mask) {
  const Position track = FindTrack(doc, id.dwTrackID);
  if (!track) return MPE_NO_ITEM;
  // The current track is a single value, so selecting this track replaces the former one and a
  // clear 0x4 bit leaves none.
  if (mask & MPMASK_SELECTION) doc.SetCurrentTrack((info.dwFlags & 0x4) ? track : nullptr);
  if (mask == MPMASK_SELECTION) {
    BroadcastMarked(doc, MPDATA_TRACK, id);
    return S_OK;
  }
  // The record starts as a copy of the track's present values, so whatever InfoToTrack leaves
  // alone is written back unchanged.
  song::SongTrackInfo record = doc.GetTrack(track)->Info();
  // Only a new track number gives the undo step a name: with index 3, a dwTrackNumber of 3 passes
  // null and 5 passes kStepSetTrack.
  const bool renumbered = static_cast<std::int32_t>(info.dwTrackNumber) != record.index;
  AutoUndoStep step(doc, renumbered ? kStepSetTrack : nullptr);
  const bool extension = InfoToTrack(info, mask, record);
  const Position after = doc.SetTrackInfo(track, record, extension);
  if (!after) return E_FAIL;
  // The handle comes from the position that the song returns, not from the one looked up above, so
  // the id stays right if the change gives the track another position.
  id.dwTrackID = HandleOf(after);
  return S_OK;
}

HRESULT CSongAccess::SetBlock(CVelmoDoc& doc, tagMPID& id, const _MPBLOCKINFO& info,
                              DWORD mask) {
  const Position track = FindTrack(doc, id.dwTrackID);
  // The track is not tested on its own: a missing track has to come out of FindBlock as a missing
  // block.
  const Position block = FindBlock(doc, track, id.dwBlockID);
  if (!block) return MPE_NO_ITEM;
  if (mask & MPMASK_SELECTION) {
    if (info.dwFlags & 0x4)
      doc.SelectBlock(track, block);
    else
      doc.DeselectBlock(block);
  }
  if (mask == MPMASK_SELECTION) {
    BroadcastMarked(doc, MPDATA_BLOCK, id);
    return S_OK;
  }
  // The old values are kept beside the edited copy because the choice of undo step below compares
  // the two.
  const song::SongBlockInfo old = doc.GetBlock(track, block)->Info();
  song::SongBlockInfo record = old;
  const bool colour = InfoToBlock(info, mask, record);
  // A block counts as moved when its kind, start or end differs. Stretching 0..480 to 0..960
  // passes kStepSetBlock, while a change of colour alone passes null and reaches the song through
  // the `colour` flag.
  const bool moved = record.kind != old.kind || record.start != old.start || record.end != old.end;
  AutoUndoStep step(doc, moved ? kStepSetBlock : nullptr);
  const Position after = doc.SetBlockInfo(track, block, record, colour);
  if (!after) return E_FAIL;
  id.dwBlockID = HandleOf(after);
  return S_OK;
}

// Unlike the track and block setters, this builds a new record from `info` instead of overlaying
// the present one. The mask therefore decides only about selection and extension data; the event's
// other values and its time come from `info` whatever the mask holds.
HRESULT CSongAccess::SetEvent(CVelmoDoc& doc, tagMPID& id, const tagMPEVENT& info, DWORD mask) {
  const Position track = FindTrack(doc, id.dwTrackID);
  const Position block = FindBlock(doc, track, id.dwBlockID);
  const Position event = FindEvent(doc, track, block, id.dwEventID);
  // Testing the event alone covers all three levels, provided that each lookup passes a missing
  // parent on as null.
  if (!event) return MPE_NO_ITEM;
  if (mask & MPMASK_SELECTION) {
    if (info.dwState & MPSTATE_SELECTED)
      doc.SelectEvent(track, block, event);
    else
      doc.DeselectEvent(event);
  }
  if (mask == MPMASK_SELECTION) {
    BroadcastMarked(doc, MPDATA_EVENT, id);
    return S_OK;
  }
  AutoUndoStep step(doc, kStepSetEvent);
  std::unique_ptr<song::CSongEvent> record;
  bool extension = false;
  if (const HRESULT hr = MPToEvent(info, mask & kMaskExtData, record, &extension); FAILED(hr))
    return hr;
  // The time is set after the conversion so that the clamped tick is the one that gets stored.
  record->SetTime(EventTick(info.rtTime));
  const Position after = doc.SetEvent(track, block, event, record->Data(), extension);
  if (!after) return E_FAIL;
  id.dwEventID = HandleOf(after);
  return S_OK;
}

// The id is both input and output: a new block needs its track named there, a new event its track
// and block. The field for the new item's own level is ignored on entry and written only after the
// song has accepted the item.
HRESULT CSongAccess::MPInsert(tagMPID* id, _MPDATA_TYPE type, const void* info) {
  CVelmoDoc* doc = WritableDocument(m_manager);
  if (!doc) return E_FAIL;
  if (type < MPDATA_TRACK || type > MPDATA_EVENT) return E_INVALIDARG;
  if (!id || !info) return E_POINTER;
  if (type == MPDATA_TRACK) {
    const auto& in = *static_cast<const _MPTRACKINFO*>(info);
    song::SongTrackInfo record;
    // There is no earlier record to preserve, so the full mask is applied to a default one. The
    // 0x4 flag, which SetTrack reads as "make current", goes to InsertTrack separately.
    InfoToTrack(in, kMaskAll, record);
    AutoUndoStep step(*doc, kStepInsertTrack);
    const Position track = doc->InsertTrack(record, true, in.dwFlags & 0x4);
    if (!track) return E_FAIL;
    id->dwTrackID = HandleOf(track);
    return S_OK;
  }
  // Blocks and events both need an existing track, so this one lookup serves the two remaining
  // cases.
  const Position track = FindTrack(*doc, id->dwTrackID);
  if (!track) return MPE_NO_ITEM;
  if (type == MPDATA_BLOCK) {
    const auto& in = *static_cast<const _MPBLOCKINFO*>(info);
    song::SongBlockInfo record;
    InfoToBlock(in, kMaskAll, record);
    AutoUndoStep step(*doc, kStepInsertBlock);
    const Position block = doc->InsertBlock(track, record, true, in.dwFlags & 0x4);
    if (!block) return E_FAIL;
    id->dwBlockID = HandleOf(block);
    return S_OK;
  }
  const Position block = FindBlock(*doc, track, id->dwBlockID);
  if (!block) return MPE_NO_ITEM;
  const auto& in = *static_cast<const tagMPEVENT*>(info);
  std::unique_ptr<song::CSongEvent> record;
  bool extension = false;
  // The conversion comes before the undo step, so an event that cannot be converted returns
  // without a step having been made.
  if (const HRESULT hr = MPToEvent(in, true, record, &extension); FAILED(hr)) return hr;
  record->SetTime(EventTick(in.rtTime));
  AutoUndoStep step(*doc, kStepInsertEvent);
  const Position event =
      doc->InsertEvent(track, block, record->Data(), extension, in.dwState & MPSTATE_SELECTED);
  if (!event) return E_FAIL;
  id->dwEventID = HandleOf(event);
  return S_OK;
}

// A block moves to another track at the given time; an event moves to another block and keeps its
// own time. On success `dst` receives the handle of the moved item, while `src` is left as it was
// and no longer names it.
HRESULT CSongAccess::MPMove(_MPDATA_TYPE type, tagMPID* src, tagMPID* dst, LONGLONG time,
                            _MPTIME_FORMAT format) {
  CVelmoDoc* doc = WritableDocument(m_manager);
  if (!doc) return E_FAIL;
  if (type != MPDATA_BLOCK && type != MPDATA_EVENT) return E_INVALIDARG;
  LONGLONG ticks = 0;
  // The time is converted before the types part, so one that cannot be converted fails an event
  // move too, although MoveEvent takes no time.
  if (FAILED(m_manager.MPConvertTime(time, format, 0, &ticks, MPTIME_MUSIC, 0))) return E_FAIL;
  if (type == MPDATA_EVENT) {
    if (!src || !dst) return E_INVALIDARG;
    return MoveEvent(*doc, *src, *dst);
  }
  if (!src || !dst) return MPE_NO_ITEM;
  const Position track = FindTrack(*doc, src->dwTrackID);
  const Position block = FindBlock(*doc, track, src->dwBlockID);
  const Position destination = FindTrack(*doc, dst->dwTrackID);
  // Only the track of `dst` is looked up here. Moving a block within its own track is refused like
  // a missing item; a new start on the same track goes through SetBlock instead.
  if (!block || !destination || destination == track) return MPE_NO_ITEM;
  AutoUndoStep step(*doc, kStepMoveBlock);
  const Position moved = doc->MoveBlock(track, block, destination, static_cast<std::int32_t>(ticks));
  if (!moved) return E_FAIL;
  dst->dwBlockID = HandleOf(moved);
  return S_OK;
}

// The event is copied first and the source deleted afterwards, so a refused insert leaves the
// source untouched. The source and destination blocks must differ.
HRESULT CSongAccess::MoveEvent(CVelmoDoc& doc, const tagMPID& src, tagMPID& dst) {
  const Position track = FindTrack(doc, src.dwTrackID);
  const Position block = FindBlock(doc, track, src.dwBlockID);
  const Position event = FindEvent(doc, track, block, src.dwEventID);
  const Position destTrack = FindTrack(doc, dst.dwTrackID);
  const Position destBlock = FindBlock(doc, destTrack, dst.dwBlockID);
  if (!event || !destBlock || destBlock == block) return E_INVALIDARG;
  song::SongEventData data;
  if (!doc.GetEventData(track, block, event, data, false)) return E_FAIL;
  // One step spans the insert and the delete, so that both belong to a single edit.
  AutoUndoStep step(doc, kStepMoveEvent);
  const Position copy = doc.InsertEvent(destTrack, destBlock, data, true, 0);
  if (!copy) return E_FAIL;
  // The song may report a refused delete as done (a map event at tick 0): the source must be
  // gone, else the copy goes again and the event stays where it was, once.
  const song::CBlock* sourceEvents = doc.ResolveEventBlock(track, block);
  if (!doc.DeleteEvent(track, block, event, false) || sourceEvents->Events().Contains(event)) {
    doc.DeleteEvent(destTrack, destBlock, copy, true);
    return E_FAIL;
  }
  // The new handle is written only once the source is known to be gone; on every failure `dst`
  // keeps the value it came with.
  dst.dwEventID = HandleOf(copy);
  return S_OK;
}

// Even this call tests the hold first: E_NOTIMPL is the answer under an exclusive hold, E_FAIL
// otherwise.
HRESULT CSongAccess::MPReserved(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) {
  return WritableDocument(m_manager) ? E_NOTIMPL : E_FAIL;
}

// The lookups go down only as far as `type` asks, so deleting a track ignores the block and event
// handles in the id.
HRESULT CSongAccess::MPDelete(_MPDATA_TYPE type, tagMPID* id) {
  CVelmoDoc* doc = WritableDocument(m_manager);
  if (!doc) return E_FAIL;
  if (type < MPDATA_TRACK || type > MPDATA_EVENT) return E_INVALIDARG;
  if (!id) return MPE_NO_ITEM;
  const Position track = FindTrack(*doc, id->dwTrackID);
  if (!track) return MPE_NO_ITEM;
  if (type == MPDATA_TRACK) {
    AutoUndoStep step(*doc, kStepDeleteTrack);
    return doc->DeleteTrack(track) ? S_OK : E_FAIL;
  }
  const Position block = FindBlock(*doc, track, id->dwBlockID);
  if (!block) return MPE_NO_ITEM;
  if (type == MPDATA_BLOCK) {
    AutoUndoStep step(*doc, kStepDeleteBlock);
    return doc->DeleteBlock(track, block) ? S_OK : E_FAIL;
  }
  const Position event = FindEvent(*doc, track, block, id->dwEventID);
  if (!event) return MPE_NO_ITEM;
  AutoUndoStep step(*doc, kStepDeleteEvent);
  const song::CBlock* events = doc->ResolveEventBlock(track, block);
  // The song's answer alone is not enough, for the reason given in MoveEvent: the event must also
  // have left the list. The order of the two operands matters, since the list may be searched only
  // after the delete has run.
  return doc->DeleteEvent(track, block, event, false) && !events->Events().Contains(event)
             ? S_OK
             : E_FAIL;
}

} // namespace pluginhost::access
