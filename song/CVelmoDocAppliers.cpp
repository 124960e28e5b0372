// CVelmoDoc: what undoing and redoing each kind of record does to the song.
#include "song/CVelmoDoc.h"

#include <new>

namespace song {

/// The appliers of the record kinds, working on the document's internals.
class UndoApplier {
 public:
  explicit UndoApplier(CVelmoDoc& doc) : d(doc) {}

  bool Apply(CUndoObj& r, bool redo) {
    std::unique_lock<std::recursive_mutex> core(d.m_coreSection, std::defer_lock);
    const std::int32_t kind = r.Kind();
    if (kind == kUndoLinkConverted || kind == kUndoBlockEnd || r.IsEventKind()) core.lock();
    SongLockHold hold(d.m_lock, CSongLock::Exclusive);
    switch (kind) {
      case kUndoTrackInserted: return redo ? TrackRestore(r) : TrackRemoval(r);
      case kUndoTrackDeleted: return redo ? TrackRemoval(r) : TrackRestore(r);
      case kUndoTrackMoved: return TrackMove(r);
      case kUndoBlockInserted: return redo ? BlockRestore(r) : BlockRemoval(r);
      case kUndoBlockDeleted: return redo ? BlockRemoval(r) : BlockRestore(r);
      case kUndoBlockMoved: return BlockMove(r);
      case kUndoLinkConverted: return redo ? LinkConversion(r) : LinkRestore(r);
      case kUndoBlockEnd: return BlockEndSwap(r);
      case kUndoEventInserted: return redo ? EventRestore(r) : EventRemoval(r);
      case kUndoEventDeleted: return redo ? EventRemoval(r) : EventRestore(r);
      case kUndoEventMoved: return EventTimeSwap(r);
      case kUndoEventChanged: return EventDataSwap(r);
      default: return false;
    }
  }

 private:
  bool InSong(Position track) const { return track && d.m_tracks.IndexOf(track) >= 0; }
  CBlock* Block(UndoWord track, UndoWord block) const {
    if (!InSong(WordPos(track)) || !block) return nullptr;
    return d.GetBlock(WordPos(track), WordPos(block));
  }

  /// Points positions and link fields at a track's new place, then updates the track list.
  void TrackRepositioned(Position from, Position to) {
    d.ReplaceTrackPosition(from, to);
    d.RetargetLinkTrack(from, to);
    d.AfterTrackListChange();
  }

  /// Points positions and the links to a block at its new place; a null destTrack leaves the
  /// links' track as it was.
  void BlockRepositioned(Position track, Position from, Position destTrack, Position to) {
    d.ReplaceBlockPosition(from, to);
    d.RetargetLinks(track, from, destTrack, to);
  }

  bool TrackRemoval(CUndoObj& r) {
    const Position track = WordPos(r.w[1]);
    if (!InSong(track) || d.IsMaster(track)) return false;
    const Position next = track->next;
    const Position prev = track->prev;
    const Position bin = d.AddToTrackBin(d.m_tracks.RemoveAt(track));
    if (!bin) return false;
    TrackRepositioned(track, bin);
    if (d.m_currentTrack == track)
      d.SetCurrentTrack(next ? next : (prev && !d.IsMaster(prev) ? prev : nullptr));
    d.ClearBlockSelection();
    d.ClearEventSelection();
    d.Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, MPFLAG_DELETED, {track});
    return true;
  }

  bool TrackRestore(CUndoObj& r) {
    const Position bin = WordPos(r.w[1]);
    if (!bin || d.m_trackBin.IndexOf(bin) < 0) return false;
    const Position before = d.FindTrackPosition(WordInt(r.w[2]));
    Position pos;
    try {
      pos = d.m_tracks.InsertBefore(before, d.m_trackBin.RemoveAt(bin));
    } catch (const std::bad_alloc&) {
      return false;
    }
    d.m_tracks.GetAt(pos)->UpdatePlaybackStates();
    TrackRepositioned(bin, pos);
    d.Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, MPFLAG_INSERTED, {}, {pos});
    return true;
  }

  bool TrackMove(CUndoObj& r) {
    const Position track = WordPos(r.w[1]);
    const std::int32_t to = WordInt(r.w[2]);
    std::int32_t from = 0;
    if (to <= 0 || !d.GetTrackIndex(track, from)) return false;
    std::unique_ptr<CTrack> object = d.m_tracks.RemoveAt(track);
    Position after = d.FindTrackPosition(to - 1);
    if (!after) after = d.m_tracks.GetTailPosition();
    Position moved;
    try {
      moved = d.m_tracks.InsertAfter(after, std::move(object));
    } catch (const std::bad_alloc&) {
      return false;
    }
    r.w[2] = IntWord(from);
    TrackRepositioned(track, moved);
    if (d.m_currentTrack == track) d.SetCurrentTrack(moved);
    d.ReplaceBlockSelectionTrack(track, moved);
    d.ReplaceEventSelectionTrack(track, moved);
    d.Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, 0x10100, {track}, {moved});
    return true;
  }

  bool BlockRemoval(CUndoObj& r) {
    const Position track = WordPos(r.w[1]);
    const Position block = WordPos(r.w[2]);
    if (!Block(r.w[1], r.w[2])) return false;
    const Position bin = d.AddToBlockBin(d.m_tracks.GetAt(track)->RemoveBlock(block));
    if (!bin) return false;
    BlockRepositioned(track, block, nullptr, bin);
    d.DeselectBlock(block);
    d.ClearEventSelection();
    d.Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, MPFLAG_DELETED, {track, block});
    return true;
  }

  bool BlockRestore(CUndoObj& r) {
    const Position track = WordPos(r.w[1]);
    const Position bin = WordPos(r.w[2]);
    if (!InSong(track) || !bin || d.m_blockBin.IndexOf(bin) < 0) return false;
    CBlock* block = d.m_blockBin.GetAt(bin);
    SongBlockInfo info = block->Info();
    info.linkTrack = WordPos(r.w[3]);
    info.linkBlock = WordPos(r.w[4]);
    block->SetInfo(info, false);
    CTrack* t = d.m_tracks.GetAt(track);
    if (t->Info().kind != WordInt(r.w[5])) {
      t->SetKind(WordInt(r.w[5]));
      d.Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, 0x1, {track});
    }
    const Position pos = t->AddBlock(d.m_blockBin.RemoveAt(bin));
    if (!pos) return false;
    BlockRepositioned(track, bin, nullptr, pos);
    d.Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, MPFLAG_INSERTED, {}, {track, pos});
    return true;
  }

  bool BlockMove(CUndoObj& r) {
    const Position destTrack = WordPos(r.w[1]);
    const Position track = WordPos(r.w[3]);
    const Position block = WordPos(r.w[4]);
    CBlock* b = Block(r.w[3], r.w[4]);
    if (!b || !InSong(destTrack)) return false;
    const std::int32_t previousStart = b->Info().start;
    SongBlockInfo info = b->Info();
    info.end += WordInt(r.w[6]) - info.start;
    info.start = WordInt(r.w[6]);
    b->SetInfo(info, false);
    std::unique_ptr<CBlock> object = d.m_tracks.GetAt(track)->RemoveBlock(block);
    const Position moved = d.m_tracks.GetAt(destTrack)->AddBlock(std::move(object));
    if (!moved) return false;
    r.w = {IntWord(kUndoBlockMoved), PosWord(track), PosWord(block), PosWord(destTrack),
           PosWord(moved), r.w[5], IntWord(previousStart)};
    BlockRepositioned(track, block, destTrack, moved);
    d.MoveBlockSelection(block, destTrack, moved);
    d.MoveEventSelectionBlock(block, destTrack, moved);
    d.Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, MPFLAG_MOVED, {track, block}, {destTrack, moved});
    return true;
  }

  /// Makes the record's block a block of the given kind with the given link fields.
  bool SetLinkFields(CUndoObj& r, CBlock* b, std::int32_t kind, Position linkTrack,
                     Position linkBlock) {
    SongBlockInfo info = b->Info();
    info.kind = kind;
    info.linkTrack = linkTrack;
    info.linkBlock = linkBlock;
    b->SetInfo(info, false);
    d.Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, 0x210001, {WordPos(r.w[1]), WordPos(r.w[2])});
    return true;
  }

  bool LinkRestore(CUndoObj& r) {
    CBlock* b = Block(r.w[1], r.w[2]);
    if (!b) return false;
    return SetLinkFields(r, b, kBlockKindLink, WordPos(r.w[3]), WordPos(r.w[4]));
  }

  bool LinkConversion(CUndoObj& r) {
    CBlock* b = Block(r.w[1], r.w[2]);
    const CBlock* target = Block(r.w[3], r.w[4]);
    if (!b || !target || target->Info().kind != kBlockKindNormal) return false;
    return SetLinkFields(r, b, kBlockKindNormal, nullptr, nullptr);
  }

  bool BlockEndSwap(CUndoObj& r) {
    CBlock* b = Block(r.w[1], r.w[2]);
    if (!b) return false;
    const std::int32_t previous = b->Info().end;
    b->SetEnd(WordInt(r.w[6]));
    r.w[6] = IntWord(previous);
    d.Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, 0x10020, {WordPos(r.w[1]), WordPos(r.w[2])});
    return true;
  }

  /// The message for an event of the record's track: a map message (setting its rebuild bit)
  /// for the master track's meter, tempo and key events, else MPMSG_DATA_CHANGED.
  GUID EventMessage(Position track, const SongEventData& e) {
    GUID message = MPMSG_DATA_CHANGED;
    std::uint32_t flag = 0;
    if (d.MapEventKind(track, e, message, flag)) d.m_editFlags |= flag;
    return message;
  }

  /// The track, block and event (or event-bin) positions of an event record, and the block
  /// when its track is in the song.
  struct EventPlace {
    Position track;
    Position block;
    Position event;
    CBlock* b;
  };

  EventPlace PlaceOf(const CUndoObj& r) const {
    return {WordPos(r.w[1]), WordPos(r.w[2]), WordPos(r.w[3]), Block(r.w[1], r.w[2])};
  }

  /// A copy of `e` in every field, or null when memory runs out.
  static std::unique_ptr<CSongEvent> CopyOf(const CSongEvent& e) {
    std::unique_ptr<CSongEvent> copy = NewSongEvent();
    if (!copy || !copy->CopyFrom(e)) return nullptr;
    return copy;
  }

  /// The event as the record's saved copy makes it (the saved contents and time put on a copy
  /// of `e`, as SetData puts them), or null when memory runs out. `e` itself is not touched,
  /// so that an applier that fails on the way leaves the event as it was.
  static std::unique_ptr<CSongEvent> RestoredFromSaved(const CUndoObj& r, const CSongEvent& e) {
    std::unique_ptr<CSongEvent> restored = CopyOf(e);
    if (!restored || !restored->SetData(r.saved->Data(), true)) return nullptr;
    restored->SetTime(r.saved->Data().time);
    return restored;
  }

  bool EventRemoval(CUndoObj& r) {
    const EventPlace at = PlaceOf(r);
    if (!at.b || !at.event) return false;
    const GUID message = EventMessage(at.track, at.b->Events().GetAt(at.event)->Data());
    const Position bin = d.AddToEventBin(at.b->RemoveEvent(at.event));
    if (!bin) return false;
    d.ReplaceEventPosition(at.event, bin);
    d.DeselectEvent(at.event);
    d.Broadcast(message, MPDATA_EVENT, MPFLAG_DELETED, {at.track, at.block, at.event});
    return true;
  }

  bool EventRestore(CUndoObj& r) {
    const EventPlace at = PlaceOf(r);
    const Position bin = at.event;
    if (!at.b || at.b->IsLink() || !bin) return false;
    const GUID message = EventMessage(at.track, d.m_eventBin.GetAt(bin)->Data());
    const Position pos = at.b->InsertEvent(d.m_eventBin.RemoveAt(bin));
    if (!pos) return false;
    d.ReplaceEventPosition(bin, pos);
    d.Broadcast(message, MPDATA_EVENT, MPFLAG_INSERTED, {}, {at.track, at.block, pos});
    return true;
  }

  bool EventTimeSwap(CUndoObj& r) {
    const EventPlace at = PlaceOf(r);
    if (!at.b || !at.event) return false;
    // The event at its other time is made and inserted beside the original first, and the
    // original taken out only then: the original becomes the record's saved copy.
    const CSongEvent& original = *at.b->Events().GetAt(at.event);
    std::unique_ptr<CSongEvent> moved = r.saved ? RestoredFromSaved(r, original) : CopyOf(original);
    if (!moved) return false;
    if (!r.saved) moved->SetTime(WordInt(r.w[4]));
    const std::uint32_t flags = r.saved ? 0x200010 : 0x10;
    const GUID message = EventMessage(at.track, moved->Data());
    const Position pos = at.b->InsertEvent(std::move(moved));
    if (!pos) return false;
    std::unique_ptr<CSongEvent> previous = at.b->RemoveEvent(at.event);
    if (r.saved)
      r.saved = std::move(previous);
    else
      r.w[4] = IntWord(previous->Data().time);
    d.ReplaceEventPosition(at.event, pos);
    d.MoveEventSelection(at.event, pos);
    d.Broadcast(message, MPDATA_EVENT, flags, {at.track, at.block, at.event},
                {at.track, at.block, pos});
    return true;
  }

  bool EventDataSwap(CUndoObj& r) {
    const EventPlace at = PlaceOf(r);
    if (!at.b || !at.event || !r.saved) return false;
    CSongEvent* e = at.b->Events().GetAt(at.event);
    std::unique_ptr<CSongEvent> restored = RestoredFromSaved(r, *e);
    if (!restored) return false;
    // The event keeps its place; its former contents become the record's saved copy.
    e->Swap(*restored);
    r.saved = std::move(restored);
    const GUID message = EventMessage(at.track, e->Data());
    d.Broadcast(message, MPDATA_EVENT, MPFLAG_EVENTS_CHANGED, {at.track, at.block, at.event});
    return true;
  }

  CVelmoDoc& d;
};

bool CVelmoDoc::ApplyRecords(CUndo& step, bool redo) {
  UndoApplier applier(*this);
  if (redo) {
    for (auto& record : step.records)
      if (!applier.Apply(*record, true)) return false;
  } else {
    for (auto it = step.records.rbegin(); it != step.records.rend(); ++it)
      if (!applier.Apply(**it, false)) return false;
  }
  return true;
}

} // namespace song
