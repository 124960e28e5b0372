// CSongAccess: enumerations and reads.
#include "pluginhost/access/CSongAccess.h"

#include "pluginhost/CPluginManager.h"
#include "pluginhost/access/SongItems.h"
#include "pluginhost/access/SongRecords.h"

namespace pluginhost::access {

namespace {

using song::CVelmoDoc;
using song::Position;

bool IsItemType(DWORD type) { return type >= MPDATA_TRACK && type <= MPDATA_EVENT; }

// A track has no selection state of its own here: it is reported as selected when it is the
// current track.
HRESULT ReadTrack(CVelmoDoc& doc, Position track, DWORD flags, void* info) {
  return TrackToInfo(doc.GetTrack(track)->Info(), track == doc.CurrentTrack(), flags,
                     *static_cast<_MPTRACKINFO*>(info));
}

// The links are stored as positions inside the song and leave it as handles, the form in which
// callers name items.
HRESULT ReadBlock(CVelmoDoc& doc, Position track, Position block, DWORD flags, void* info) {
  const song::SongBlockInfo& b = doc.GetBlock(track, block)->Info();
  return BlockToInfo(b, doc.IsBlockSelected(block), HandleOf(b.linkTrack), HandleOf(b.linkBlock),
                     flags, *static_cast<_MPBLOCKINFO*>(info));
}

// `events` is the block returned by ResolveEventBlock, not necessarily the one that the caller's
// id names, so the event has to be read from this list.
HRESULT ReadEvent(CVelmoDoc& doc, const song::CBlock& events, Position event, DWORD flags,
                  void* info) {
  return EventToMP(events.Events().GetAt(event)->Data(), doc.IsEventSelected(event), flags,
                   *static_cast<tagMPEVENT*>(info));
}

} // namespace

HRESULT CSongAccess::MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                                DWORD filter) {
  return Walk(Direction::First, id, type, info, cursor, filter);
}

HRESULT CSongAccess::MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                               DWORD filter) {
  return Walk(Direction::Next, id, type, info, cursor, filter);
}

HRESULT CSongAccess::MPGetPrev(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                               DWORD filter) {
  return Walk(Direction::Prev, id, type, info, cursor, filter);
}

// The cursor holds the handle of the item to look at next, not of the one just returned. With
// tracks A, B and C all passing the filter, First returns A and leaves B in the cursor, and Next
// returns B and leaves C. A Prev at that point starts at C and returns C, leaving B. The parents
// named in `id` are looked up again on each call, so the caller must keep them in place.
HRESULT CSongAccess::Walk(Direction direction, tagMPID* id, _MPDATA_TYPE type, void* info,
                          DWORD* cursor, DWORD filter) {
  CVelmoDoc* doc = m_manager.Document();
  if (!doc || !doc->Lock().IsReadable()) return E_FAIL;
  if (!IsItemType(type)) return E_INVALIDARG;
  if (!id || !info || !cursor) return E_POINTER;
  // First ignores the cursor's old value but still needs the pointer. For the other directions
  // zero means that the walk has already ended.
  if (direction != Direction::First && *cursor == 0) return MPE_NO_ITEM;

  // The list to walk, the field of the id that names its items and the test of an item.
  Position track = nullptr;
  Position block = nullptr;
  const song::CBlock* events = nullptr;
  DWORD* field = &id->dwTrackID;
  if (type != MPDATA_TRACK) {
    track = FindTrack(*doc, id->dwTrackID);
    if (!track) return MPE_NO_ITEM;
    field = &id->dwBlockID;
  }
  if (type == MPDATA_EVENT) {
    block = FindBlock(*doc, track, id->dwBlockID);
    events = block ? doc->ResolveEventBlock(track, block) : nullptr;
    if (!events) return MPE_NO_ITEM;
    field = &id->dwEventID;
  }
  auto head = [&]() -> Position {
    if (type == MPDATA_TRACK) return doc->GetFirstTrackPosition();
    if (type == MPDATA_BLOCK) return doc->GetTrack(track)->Blocks().GetHeadPosition();
    return events->Events().GetHeadPosition();
  };
  auto resolve = [&](DWORD handle) -> Position {
    if (type == MPDATA_TRACK) return FindTrack(*doc, handle);
    if (type == MPDATA_BLOCK) return FindBlock(*doc, track, handle);
    return FindEvent(*doc, track, block, handle);
  };
  // One word does two jobs: its kind bits are matched against the item, and MPFILTER_SELECTED
  // narrows the result further. A filter with no matching kind bit finds nothing, even among
  // selected items.
  const bool selectedOnly = filter & MPFILTER_SELECTED;
  auto passes = [&](Position pos) {
    if (type == MPDATA_TRACK)
      return (doc->GetTrack(pos)->Info().kind & filter) != 0 &&
             (!selectedOnly || pos == doc->CurrentTrack());
    if (type == MPDATA_BLOCK)
      return (doc->GetBlock(track, pos)->Info().kind & filter) != 0 &&
             (!selectedOnly || doc->IsBlockSelected(pos));
    return (events->Events().GetAt(pos)->Data().type & filter) != 0 &&
           (!selectedOnly || doc->IsEventSelected(pos));
  };

  // The cursor is a handle rather than a kept pointer, so it is resolved afresh each time, and one
  // that no longer resolves ends the walk with MPE_NO_ITEM.
  Position pos = direction == Direction::First ? head() : resolve(*cursor);
  if (direction != Direction::First && !pos) return MPE_NO_ITEM;
  while (pos) {
    const Position item = pos;
    // The step is taken before the filter test, so that a skipped item cannot stall the loop and
    // `pos` is already the neighbour to store in the cursor.
    pos = direction == Direction::Prev ? item->prev : item->next;
    if (!passes(item)) continue;
    *field = HandleOf(item);
    *cursor = HandleOf(pos);
    // The filter is handed on as the read flags, so it also takes part in how the record is
    // filled.
    if (type == MPDATA_TRACK) return ReadTrack(*doc, item, filter, info);
    if (type == MPDATA_BLOCK) return ReadBlock(*doc, track, item, filter, info);
    return ReadEvent(*doc, *events, item, filter, info);
  }
  *field = 0;
  *cursor = 0;
  // Running off the list is a success, marked by a zero handle and a zero cursor. An empty list
  // gives the same answer to First.
  return S_OK;
}

// The id is only read here, and only down to the level of `type`. `info` must point to the
// structure that belongs to that type, since the readers cast it unchecked.
HRESULT CSongAccess::MPGet(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD flags) {
  CVelmoDoc* doc = m_manager.Document();
  if (!doc || !doc->Lock().IsReadable()) return E_FAIL;
  if (!IsItemType(type)) return E_INVALIDARG;
  if (!id || !info) return E_POINTER;
  const Position track = FindTrack(*doc, id->dwTrackID);
  if (!track) return MPE_NO_ITEM;
  if (type == MPDATA_TRACK) return ReadTrack(*doc, track, flags, info);
  const Position block = FindBlock(*doc, track, id->dwBlockID);
  if (!block) return MPE_NO_ITEM;
  if (type == MPDATA_BLOCK) return ReadBlock(*doc, track, block, flags, info);
  const Position event = FindEvent(*doc, track, block, id->dwEventID);
  if (!event) return MPE_NO_ITEM;
  // The resolved block is used without a test, which relies on FindEvent having found the event in
  // that same block.
  return ReadEvent(*doc, *doc->ResolveEventBlock(track, block), event, flags, info);
}

} // namespace pluginhost::access
