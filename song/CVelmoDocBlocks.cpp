// CVelmoDoc: block access, block edits and the upkeep of link and audio blocks.
#include "song/CVelmoDoc.h"

#include "song/EventKinds.h"
#include "song/Ticks.h"

#include <string>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace song {

// Looks up, edits and divides the blocks of the song's tracks, and keeps link blocks true to the
// blocks they point at. Undoable edits need an open step: they change the track, point everything
// that held the old Position at the new one, record the change and broadcast it. Removed blocks go
// to a bin, and their records hold the bin position. Moving a block gives it a new Position, so
// callers must go on with the returned one. SetBlockInfo and DivideBlock are built from the
// smaller edits, and the order of those edits is also the order in which undo takes them back.
std::size_t CVelmoDoc::GetTrackBlockCount(Position track) const {
  return track ? m_tracks.GetAt(track)->Blocks().GetCount() : 0;
}

// `index` is written only when the block is found in the track.
bool CVelmoDoc::GetBlockIndex(Position track, Position block, std::int32_t& index) const {
  if (!track) return false;
  const std::ptrdiff_t i = m_tracks.GetAt(track)->Blocks().IndexOf(block);
  if (i < 0) return false;
  index = static_cast<std::int32_t>(i);
  return true;
}

Position CVelmoDoc::FindBlockPosition(Position track, std::int32_t index) const {
  // A negative index has to be caught before the cast, which would turn -1 into a huge unsigned
  // number.
  if (!track || index < 0) return nullptr;
  return m_tracks.GetAt(track)->Blocks().FindIndex(static_cast<std::size_t>(index));
}

CBlock* CVelmoDoc::GetBlock(Position track, Position block) const {
  // Only null is turned away here; the positions are otherwise taken to be current ones of the
  // song and of that track.
  if (!track || !block) return nullptr;
  return m_tracks.GetAt(track)->Blocks().GetAt(block);
}

bool CVelmoDoc::GetBlockInfo(Position track, Position block, SongBlockInfo& info) const {
  const CBlock* b = GetBlock(track, block);
  if (!b) return false;
  info = b->Info();
  return true;
}

CBlock* CVelmoDoc::ResolveEventBlock(Position track, Position block) const {
  CBlock* b = GetBlock(track, block);
  if (!b || !b->IsLink()) return b;
  // One step is enough to reach the events, because InsertBlock refuses a link whose target is
  // itself a link.
  return GetBlock(b->Info().linkTrack, b->Info().linkBlock);
}

std::string CVelmoDoc::NextBlockName() {
  char name[32];
  // The counter moves on with every call, even if the block is never added, and names already in
  // the song are not checked: after Block7 comes Block8.
  std::snprintf(name, sizeof name, "Block%d", m_blockNameCounter++);
  return name;
}

// Compares the requested values with the present ones, collects a flag for each difference, and
// then carries the changes out one by one. Start, kind and end go through methods that record and
// broadcast for themselves, and their bits are cleared afterwards; mute, name and colour share one
// broadcast at the end and make no undo record. The result is the block's position after a
// possible move, or null on failure.
Position CVelmoDoc::SetBlockInfo(Position track, Position block, const SongBlockInfo& requested,
                                 bool withColour) {
  if (IsMaster(track)) return nullptr;
  CBlock* b = GetBlock(track, block);
  if (!b) return nullptr;
  SongBlockInfo info = requested;
  const SongBlockInfo& old = b->Info();
  std::uint32_t flags = 0;
  if (info.kind != old.kind) {
    // The one change of kind allowed is from link to normal.
    if (old.kind != kBlockKindLink || info.kind != kBlockKindNormal) return nullptr;
    flags |= 0x10001;
  } else if (old.kind == kBlockKindLink &&
             (info.linkTrack != old.linkTrack || info.linkBlock != old.linkBlock)) {
    // A link cannot be pointed at another block through this method.
    return nullptr;
  }
  if (info.start != old.start) flags |= 0x10010;
  if (info.end != old.end) flags |= 0x10020;
  if (info.mute != old.mute) flags |= 0x12000;
  if (info.name.empty()) info.name = "Untitled";
  if (info.name != old.name) flags |= 0x10200;
  if (withColour && info.colour != old.colour) flags |= 0x10002;

  // The move comes first because it gives the block a new Position, which the later steps need.
  if (flags & 0x10) {
    block = MoveBlock(track, block, track, info.start);
    if (!block) return nullptr;
    b = GetBlock(track, block);
    flags &= ~0x10u;
  }
  // Has to come before the end is set, since SetBlockEnd refuses a link.
  if (flags & 0x1) {
    if (!ConvertLinkToNormal(track, block)) return nullptr;
    flags &= ~0x1u;
  }
  if (flags & 0x20) {
    // The end is applied as a length because MoveBlock may have clamped the start. A request for
    // -100 to 380 has length 480; the block is moved to 0 and so ends at 480.
    const std::int32_t length = info.end - info.start;
    if (!SetBlockEnd(track, block, b->Info().start + length)) return nullptr;
    flags &= ~0x20u;
  }
  // Every flag value carries 0x10000, so it is masked out to see whether a real change is left.
  if (flags & ~0x10000u) {
    // Starts from the block's present info, so the start, end and kind set by the steps above are
    // not overwritten.
    SongBlockInfo apply = b->Info();
    apply.mute = info.mute;
    apply.name = info.name;
    if (withColour) apply.colour = info.colour;
    b->SetInfo(apply, withColour);
    // A new name or colour marks the document as changed; a mute change alone does not.
    if (flags & 0x202) m_changed = true;
    Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, flags, {track, block});
  }
  return block;
}

Position CVelmoDoc::InsertBlock(Position track, const SongBlockInfo& requested, bool withColour,
                                std::uint32_t flags) {
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  if (!track || IsMaster(track)) return nullptr;
  SongBlockInfo info = requested;
  // Only the start is clamped; the requested end stays, so -100 to 480 becomes 0 to 480.
  info.start = std::max(info.start, 0);
  if (info.kind == kBlockKindLink) {
    // Refusing links to links keeps every lookup of a link's events to a single step.
    const CBlock* target = GetBlock(info.linkTrack, info.linkBlock);
    if (!target || target->IsLink()) return nullptr;
  }
  if (!StepOpen()) return nullptr;
  CTrack* t = m_tracks.GetAt(track);
  if (t->Info().kind != kTrackKindMidi && t->Info().kind != kTrackKindAudio) {
    // A track of another kind is turned into a MIDI track, but only while it has no blocks. The
    // resulting kind goes into the record, and BlockRestore sets it again on redo.
    if (!t->Blocks().IsEmpty()) return nullptr;
    t->SetKind(kTrackKindMidi);
    Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, 0x1, {track});
  }
  std::unique_ptr<CBlock> block = t->CreateBlock();
  if (!block) return nullptr;
  if (info.name.empty()) info.name = NextBlockName();
  block->SetInfo(info, withColour);
  const Position pos = t->AddBlock(std::move(block));
  if (!pos) return nullptr;
  if (!Record(kUndoBlockInserted, {PosWord(track), PosWord(pos), PosWord(info.linkTrack),
                                   PosWord(info.linkBlock), IntWord(t->Info().kind), 0})) {
    // Without a record undo could not find the block, so it is taken out again.
    t->RemoveBlock(pos);
    return nullptr;
  }
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, 0x80020000, {}, {track, pos});
  if (flags & 4) SelectBlock(track, pos);
  m_services->CopyAudioEventData(track, pos);
  return pos;
}

// Asks the user once and remembers a yes in m_editFlags; while that bit is set, further deletions
// go ahead without a question. A no is not remembered.
bool CVelmoDoc::ConfirmLinkDeletion(Position track, Position block) {
  if (m_editFlags & kEditLinkDeleteConfirmed) return true;
  if (m_services->ShowMessage(kStrLinkBlocksMayBeDeleted, kMbYesNo | kMbIconWarning) != kIdYes)
    return false;
  m_editFlags |= kEditLinkDeleteConfirmed;
  return true;
}

bool CVelmoDoc::DeleteBlock(Position track, Position block) {
  if (!StepOpen() || IsMaster(track) || !GetBlock(track, block)) return false;
  CTrack* t = m_tracks.GetAt(track);
  if (!t->Blocks().GetAt(block)->IsLink() && IsLinkTarget(track, block)) {
    // A refusal by the user is not an error: nothing has been touched yet, and the method returns
    // true.
    if (!ConfirmLinkDeletion(track, block)) return true;
    // The links go first, so their records come before the target's. Undo runs backwards and
    // brings the target back before the links that point at it.
    if (!DeleteLinksTo(track, block, false)) return false;
  }
  // Sent while the block is still in the track; the null new position tells of a deletion.
  m_services->NotifyBlockMoved(track, block, track, nullptr);
  // A copy, because the block leaves the track on the next line and the record still needs its
  // link fields.
  const SongBlockInfo info = t->Blocks().GetAt(block)->Info();
  const Position bin = AddToBlockBin(t->RemoveBlock(block));
  if (!bin) return false;
  ReplaceBlockPosition(block, bin);
  // The null track leaves each link's track as it is and changes only its block. Links already in
  // the bin follow as well, so they find the target again after undo.
  RetargetLinks(track, block, nullptr, bin);
  // The record holds the bin position, which is where BlockRestore looks for the block.
  if (!Record(kUndoBlockDeleted, {PosWord(track), PosWord(bin), PosWord(info.linkTrack),
                                  PosWord(info.linkBlock), IntWord(t->Info().kind), 0}))
    return false;
  DeselectBlock(block);
  ClearEventSelection();
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, MPFLAG_DELETED, {track, block});
  return true;
}

// Takes the block out and adds it again even within one track, so the old Position is no longer
// valid afterwards. A start below 0 becomes 0, and the length is kept.
Position CVelmoDoc::MoveBlock(Position track, Position block, Position destTrack,
                              std::int32_t newStart) {
  if (!StepOpen() || IsMaster(track) || !destTrack || IsMaster(destTrack)) return nullptr;
  CBlock* b = GetBlock(track, block);
  if (!b) return nullptr;
  newStart = std::max(newStart, 0);
  CTrack* from = m_tracks.GetAt(track);
  CTrack* to = m_tracks.GetAt(destTrack);
  const std::int32_t oldStart = b->Info().start;
  std::unique_ptr<CBlock> object = from->RemoveBlock(block);
  SongBlockInfo info = object->Info();
  // The end is shifted before the start is overwritten, as the shift needs the old start: a block
  // from 480 to 960 moved to 240 gets 960 - 240 = 720 as its end.
  info.end += newStart - info.start;
  info.start = newStart;
  object->SetInfo(info, false);
  const Position moved = to->AddBlock(std::move(object));
  if (!moved) return nullptr;
  m_services->NotifyBlockMoved(track, block, destTrack, moved);
  // The old position may still be held by records, by the block and event selections and by links;
  // these four calls bring them all to the new place.
  ReplaceBlockPosition(block, moved);
  MoveBlockSelection(block, destTrack, moved);
  MoveEventSelectionBlock(block, destTrack, moved);
  RetargetLinks(track, block, destTrack, moved);
  // Holds the old place, the new place and the old start. When applied, BlockMove rewrites these
  // words the other way round, so one record serves both undo and redo.
  if (!Record(kUndoBlockMoved, {PosWord(track), PosWord(block), PosWord(destTrack),
                                PosWord(moved), IntWord(to->Info().kind), IntWord(oldStart)}))
    return nullptr;
  // A wave clip has a fixed length in time, not in ticks, so at the new place the block may need
  // another end. This follows the move's record, so undo restores the end before it moves the
  // block back.
  UpdateWaveBlockEnd(destTrack, moved);
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, MPFLAG_MOVED, {track, block}, {destTrack, moved});
  return moved;
}

Position CVelmoDoc::CopyBlock(Position track, Position block, Position destTrack,
                              std::int32_t newStart) {
  if (!StepOpen() || IsMaster(track) || !destTrack || IsMaster(destTrack)) return nullptr;
  const CBlock* src = GetBlock(track, block);
  if (!src) return nullptr;
  CTrack* to = m_tracks.GetAt(destTrack);
  const std::int32_t srcKind = m_tracks.GetAt(track)->Info().kind;
  // The destination must have the source's kind; a track of another kind takes it over, but only
  // while it has no blocks.
  if (to->Info().kind != srcKind) {
    if (!to->Blocks().IsEmpty()) return nullptr;
    to->SetKind(srcKind);
    Broadcast(MPMSG_DATA_CHANGED, MPDATA_TRACK, 0x1, {destTrack});
  }
  newStart = std::max(newStart, 0);
  std::unique_ptr<CBlock> copy = to->CreateBlock();
  if (!copy) return nullptr;
  SongBlockInfo info = src->Info();
  // The copy does not take over the source's name.
  info.name.clear();
  info.end += newStart - info.start;
  info.start = newStart;
  copy->SetInfo(info, true);
  // A copied link stays a link to the same target and needs no events of its own.
  if (!src->IsLink()) {
    for (Position e = src->Events().GetHeadPosition(); e; e = e->next) {
      // Each event is copied into a new one before the block joins the track, so running out of
      // memory here leaves no half-filled block in the song.
      std::unique_ptr<CSongEvent> event = NewSongEvent();
      if (!event || !event->SetData(src->Events().GetAt(e)->Data(), false)) return nullptr;
      try {
        copy->Events().AddTail(std::move(event));
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
    }
  }
  const Position pos = to->AddBlock(std::move(copy));
  if (!pos) return nullptr;
  if (!Record(kUndoBlockInserted, {PosWord(destTrack), PosWord(pos), 0, 0,
                                   IntWord(to->Info().kind), 0})) {
    to->RemoveBlock(pos);
    return nullptr;
  }
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, MPFLAG_COPIED, {track, block}, {destTrack, pos});
  // Follows the insert record on purpose: undo then restores the end while the block is still in
  // the track, and removes the block afterwards.
  UpdateWaveBlockEnd(destTrack, pos);
  m_services->CopyAudioEventData(destTrack, pos);
  return pos;
}

// Merges copies of the source's events into the destination so that the source's start falls on
// `atTick`. The source block stays where it is.
bool CVelmoDoc::ConnectBlocks(Position track, Position source, Position destTrack, Position dest,
                              std::int32_t atTick) {
  const CBlock* src = GetBlock(track, source);
  CBlock* dst = GetBlock(destTrack, dest);
  if (!StepOpen() || !src || !dst || IsMaster(track) || IsMaster(destTrack)) return false;
  const std::int32_t kind = m_tracks.GetAt(track)->Info().kind;
  // These refusals also set a bit in m_editFlags, while a missing block or step just returns
  // false. A block cannot be merged into itself: the loop below would walk the very list it
  // inserts into.
  if (kind != m_tracks.GetAt(destTrack)->Info().kind || kind == kTrackKindAudio ||
      src->IsLink() || dst->IsLink() || atTick < dst->Info().start || src == dst) {
    m_editFlags |= kEditMergeRefused;
    return false;
  }
  SongLockHold hold(m_lock, CSongLock::Shared);  // nests as one more exclusive hold
  // The source's end after the shift: a source from 480 to 960 placed at 1920 needs the
  // destination to reach 2400. A destination that is already longer is not shortened.
  const std::int32_t needed = src->Info().end + (atTick - src->Info().start);
  if (dst->Info().end < needed && !SetBlockEnd(destTrack, dest, needed)) return false;
  // Event times count from the start of their block. With a destination start of 960 and `atTick`
  // 1920 the shift is 960, so an event at 120 is stored at 1080 and falls on tick 2040.
  const std::int32_t shift = atTick - dst->Info().start;
  for (Position e = src->Events().GetHeadPosition(); e; e = e->next) {
    SongEventData data = src->Events().GetAt(e)->Data();
    data.time = std::max(0, data.time + shift);
    if (!InsertEvent(destTrack, dest, data, true, 0)) return false;
  }
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, MPFLAG_EVENTS_CHANGED, {destTrack, dest});
  return true;
}

bool CVelmoDoc::CanDivideBlock(const CBlock& block, std::int32_t atTick) const {
  const SongBlockInfo& info = block.Info();
  if (atTick <= 0 || block.IsLink() || info.start >= atTick) return false;
  // From here on the cut lies at or past the block's end, and dividing makes sense only if an
  // event reaches that far.
  if (atTick < info.end) return true;
  const PosList<CSongEvent>& events = block.Events();
  if (events.IsEmpty()) return false;
  if (info.start + events.GetAt(events.GetHeadPosition())->Data().time >= atTick) return true;
  for (Position p = events.GetHeadPosition(); p; p = p->next) {
    const CSongEvent* e = events.GetAt(p);
    // Example: in a block from 960 to 1440, a note at 420 with length 240 starts at 1380 and ends
    // at 1620, so a cut at 1500 is still possible.
    const std::int32_t at = info.start + e->Data().time;
    if ((e->Data().type == MPNOTE_ON || IsLongSeqEvent(e->Data())) &&
        at + e->GetDuration() > atTick)
      return true;
    if (const SongWaveRecord* wave = e->Wave()) {
      // Clip lengths are in reference time, so both the event's start and the cut are converted
      // before they are compared.
      if (TickToRefTime(at) + (wave->clipEnd - wave->clipStart) > TickToRefTime(atTick))
        return true;
    }
  }
  return false;
}

// Makes a second block from the cut on, moves the later events into it, splits or shortens those
// that cross the cut, and last ends the first block at the cut. Every step is one of the recorded
// edits, so undo takes the division back piece by piece.
bool CVelmoDoc::DivideBlock(Position track, Position block, std::int32_t atTick) {
  // The core section is taken before the song lock, in the same order as in UndoApplier::Apply;
  // the opposite order could deadlock.
  std::lock_guard core(m_coreSection);
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  atTick = std::max(atTick, 0);
  CBlock* b = GetBlock(track, block);
  if (!StepOpen() || !b || IsMaster(track) || b->IsLink() || atTick <= b->Info().start ||
      !CanDivideBlock(*b, atTick))
    return false;
  const std::int32_t start = b->Info().start;
  // The cut as event times count it: for a block starting at 960 and `atTick` 1440 it is 480.
  const std::int32_t cut = atTick - start;
  SongBlockInfo info = b->Info();
  // With an empty name InsertBlock gives the new part the next numbered name. The end is kept, so
  // the part runs from the cut to the old end.
  info.name.clear();
  info.start = atTick;
  const Position part = InsertBlock(track, info, true, 0);
  if (!part) return false;
  b = GetBlock(track, block);
  // Events at or after the cut move to the new block, from the last backwards.
  for (Position e = b->Events().GetTailPosition(); e;) {
    // Read before DeleteEvent takes the event out of the list.
    const Position prev = e->prev;
    SongEventData data = b->Events().GetAt(e)->Data();
    // Stopping at the first earlier event relies on the list being in time order.
    if (data.time < cut) break;
    // Copy the long data first: DeleteEvent takes the event (and its buffer) away.
    std::unique_ptr<CSongEvent> keep = NewSongEvent();
    if (!keep || !keep->SetData(data, false)) return false;
    if (!DeleteEvent(track, block, e, true)) return false;
    // From here the data points at the buffer owned by `keep`, which has to live until InsertEvent
    // is done.
    data = keep->Data();
    // Counts from the new block's start: with a cut at 480, an event at 600 goes to 120.
    data.time -= cut;
    if (!InsertEvent(track, part, data, false, 0)) return false;
    e = prev;
  }
  // What is left begins before the cut, so this pass only has to deal with events that last beyond
  // it.
  for (Position e = b->Events().GetHeadPosition(); e;) {
    // SetEvent may replace the event, so the next position is fetched first.
    const Position next = e->next;
    const CSongEvent* event = b->Events().GetAt(e);
    SongEventData data = event->Data();
    const std::int32_t at = start + data.time;
    if (data.type == MPNOTE_ON && at + data.length > atTick) {
      // A note is cut short and its rest is not continued in the new block: at time 420 with
      // length 240 and a cut at 480 it keeps 60 ticks. The length never falls below 1.
      data.length = std::max(1, cut - data.time);
      if (!SetEvent(track, block, e, data, true)) return false;
    } else if (IsLongSeqEvent(data) && at + event->GetDuration() > atTick) {
      // The new duration is written into a copy, at byte offset 4, and `bytes` must outlive the
      // SetEvent call that reads it.
      std::vector<std::uint8_t> bytes(data.longData, data.longData + data.longSize);
      const std::uint32_t duration = static_cast<std::uint32_t>(std::max(1, cut - data.time));
      std::memcpy(bytes.data() + 4, &duration, 4);
      data.longData = bytes.data();
      if (!SetEvent(track, block, e, data, true)) return false;
    } else if (const SongWaveRecord* wave = event->Wave()) {
      // The time from the wave's start to the cut. If the clip ends by then, the event stays whole
      // in the first block.
      const std::int64_t cutRef = TickToRefTime(atTick) - TickToRefTime(at);
      if (wave->clipStart + cutRef < wave->clipEnd) {
        // The records point at a copy of the path: replacing the event frees its own.
        const std::wstring path = wave->path ? wave->path : L"";
        SongWaveRecord head = *wave;
        head.path = const_cast<OLECHAR*>(path.c_str());
        // Copied after the path has been redirected but before the end is shortened, so the tail
        // keeps the full clip end. A clip from 0 to 1000 cut at 400 gives 0 to 400 and 400 to
        // 1000.
        SongWaveRecord tail = head;
        head.clipEnd = head.clipStart + (cutRef > 0 ? cutRef : 1);
        tail.clipStart = wave->clipStart + cutRef;
        SongEventData tailData = data;
        // Time 0 of the new block is the cut itself, so the tail follows the head without a gap.
        tailData.time = 0;
        tailData.longData = reinterpret_cast<std::uint8_t*>(&tail);
        tailData.longSize = sizeof tail;
        data.longData = reinterpret_cast<std::uint8_t*>(&head);
        data.longSize = sizeof head;
        if (!SetEvent(track, block, e, data, true)) return false;
        if (!InsertEvent(track, part, tailData, false, 0)) return false;
      }
    }
    e = next;
  }
  SongBlockInfo shortened = b->Info();
  shortened.end = atTick;
  // Comes last because SetBlockEnd does not let a block end before its start plus GetEndTime(),
  // which still counts events crossing the cut until they are shortened. It also gives links to
  // this block the new length.
  return SetBlockInfo(track, block, shortened, false) != nullptr;
}

bool CVelmoDoc::ConvertLinkToNormal(Position track, Position block) {
  std::lock_guard core(m_coreSection);
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  CBlock* b = GetBlock(track, block);
  if (!StepOpen() || !b || !b->IsLink()) return false;
  // Both positions are saved before the link fields are cleared; the record needs them so that
  // undo can make the block a link again.
  const Position targetTrack = b->Info().linkTrack;
  const Position targetBlock = b->Info().linkBlock;
  const CBlock* target = GetBlock(targetTrack, targetBlock);
  if (!target || target->IsLink()) return false;
  SongBlockInfo info = b->Info();
  info.kind = kBlockKindNormal;
  info.linkTrack = nullptr;
  info.linkBlock = nullptr;
  b->SetInfo(info, false);
  // Recorded ahead of the copied events. Redo must make the block normal first, as EventRestore
  // refuses a link, and undo removes the events before it restores the link.
  if (!Record(kUndoLinkConverted,
              {PosWord(track), PosWord(block), PosWord(targetTrack), PosWord(targetBlock), 0, 0}))
    return false;
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, 0x210001, {track, block});
  for (Position e = target->Events().GetHeadPosition(); e; e = e->next)
    if (!InsertEvent(track, block, target->Events().GetAt(e)->Data(), true, 0)) return false;
  return true;
}

bool CVelmoDoc::SetBlockEnd(Position track, Position block, std::int32_t newEnd) {
  CBlock* b = GetBlock(track, block);
  // A link is refused because its length follows its target through ResizeLinksTo.
  if (!StepOpen() || !b || IsMaster(track) || b->IsLink()) return false;
  // The end cannot be pulled in past start + GetEndTime(): with start 960 and an end time of 600,
  // a request for 1200 gives 1560.
  const std::int32_t end = std::max(newEnd, b->Info().start + b->GetEndTime());
  const std::int32_t oldEnd = b->Info().end;
  b->SetEnd(end);
  if (!RecordBlockEnd(track, block, oldEnd)) return false;
  // Links take over the length, not the end: if the target now lasts 600 ticks, a link starting at
  // 3840 ends at 4440. Each resized link gets its own undo record.
  ResizeLinksTo(track, block, end - b->Info().start, true);
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, 0x10020, {track, block});
  return true;
}

// Sets the mute at once, with no open step, undo record or broadcast.
bool CVelmoDoc::SetBlockMute(Position track, Position block, std::uint32_t mute) {
  CBlock* b = GetBlock(track, block);
  if (!b) return false;
  b->SetMute(mute);
  return true;
}

// Sets the end exactly as given: no lower limit, no undo record and no change to links, and it is
// announced with its own message.
bool CVelmoDoc::SetBlockEndDirect(Position track, Position block, std::int32_t end) {
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  CBlock* b = GetBlock(track, block);
  if (!b) return false;
  b->SetEnd(end);
  Broadcast(MPMSG_BLOCK_VALUE_CHANGED, MPDATA_BLOCK, 0x80010020, {track, block});
  return true;
}

// ---- Link upkeep ----------------------------------------------------------------------------

namespace {

/// Calls `f(trackPos, blockPos, block)` for every link block of `tracks`.
template <class F>
void ForEachLink(const PosList<CTrack>& tracks, F&& f) {
  // The callback may remove the block it is given but not the one after it, whose position has
  // already been read.
  for (Position t = tracks.GetHeadPosition(); t; t = t->next) {
    const PosList<CBlock>& blocks = tracks.GetAt(t)->Blocks();
    for (Position b = blocks.GetHeadPosition(); b;) {
      const Position next = b->next;  // f may take the block out
      CBlock* block = blocks.GetAt(b);
      if (block->IsLink()) f(t, b, *block);
      b = next;
    }
  }
}

} // namespace

bool CVelmoDoc::IsLinkTarget(Position track, Position block) const {
  bool found = false;
  ForEachLink(m_tracks, [&](Position, Position, CBlock& link) {
    // Looks at links in the song only; a deleted link in a bin does not make its target count as
    // linked.
    found = found || (link.Info().linkTrack == track && link.Info().linkBlock == block);
  });
  return found;
}

bool CVelmoDoc::DeleteLinksTo(Position track, Position block, bool skipOwnTrack) {
  bool ok = true;
  ForEachLink(m_tracks, [&](Position t, Position b, CBlock& link) {
    // Once a link fails, the rest are skipped; those already removed stay in the bin.
    if (!ok || link.Info().linkTrack != track || link.Info().linkBlock != block) return;
    // With skipOwnTrack, links lying in the target's own track are left in place.
    if (skipOwnTrack && t == track) return;
    CTrack* owner = m_tracks.GetAt(t);
    const Position bin = AddToBlockBin(owner->RemoveBlock(b));
    if (!bin) {
      ok = false;
      return;
    }
    // Only the link's own position has to be replaced. No other link can point at it, so
    // RetargetLinks is not needed.
    ReplaceBlockPosition(b, bin);
    DeselectBlock(b);
    ok = Record(kUndoBlockDeleted, {PosWord(t), PosWord(bin), PosWord(track), PosWord(block),
                                    IntWord(owner->Info().kind), 0});
    Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, MPFLAG_DELETED, {t, b});
  });
  return ok;
}

void CVelmoDoc::ResizeLinksTo(Position track, Position block, std::int32_t length,
                              bool withUndo) {
  ForEachLink(m_tracks, [&](Position t, Position b, CBlock& link) {
    if (link.Info().linkTrack != track || link.Info().linkBlock != block) return;
    // The old end has to be recorded before SetEnd overwrites it.
    if (withUndo) RecordBlockEnd(t, b, link.Info().end);
    link.SetEnd(link.Info().start + length);
  });
}

namespace {

/// `retarget(link)` for every link block of the song and of the bins: links in the bins
/// follow too, so that a restored link still finds its target.
template <class F>
void ForEachLinkWithBins(const PosList<CTrack>& tracks, const PosList<CTrack>& trackBin,
                         const PosList<CBlock>& blockBin, F&& retarget) {
  auto each = [&](Position, Position, CBlock& link) { retarget(link); };
  ForEachLink(tracks, each);
  // Links can wait in two places: inside tracks that were deleted whole, and singly in the block
  // bin.
  ForEachLink(trackBin, each);
  for (Position b = blockBin.GetHeadPosition(); b; b = b->next)
    if (blockBin.GetAt(b)->IsLink()) retarget(*blockBin.GetAt(b));
}

} // namespace

void CVelmoDoc::RetargetLinks(Position oldTrack, Position oldBlock, Position newTrack,
                              Position newBlock) {
  ForEachLinkWithBins(m_tracks, m_trackBin, m_blockBin, [&](CBlock& link) {
    // Track and block must both match. A null newTrack then keeps the link's track, as when the
    // target goes to the bin or comes back from it.
    if (link.Info().linkTrack != oldTrack || link.Info().linkBlock != oldBlock) return;
    SongBlockInfo info = link.Info();
    if (newTrack) info.linkTrack = newTrack;
    info.linkBlock = newBlock;
    link.SetInfo(info, false);
  });
}

// For a track that was moved, deleted or restored as a whole: its blocks stay in its own list with
// their positions, so only the track field of the links has to change.
void CVelmoDoc::RetargetLinkTrack(Position oldTrack, Position newTrack) {
  ForEachLinkWithBins(m_tracks, m_trackBin, m_blockBin, [&](CBlock& link) {
    if (link.Info().linkTrack != oldTrack) return;
    SongBlockInfo info = link.Info();
    info.linkTrack = newTrack;
    link.SetInfo(info, false);
  });
}

// Sets the block's end from its first wave event and looks no further; a block without one is left
// alone.
void CVelmoDoc::UpdateWaveBlockEnd(Position track, Position block) {
  CBlock* b = GetBlock(track, block);
  if (!b || b->IsLink()) return;
  for (Position e = b->Events().GetHeadPosition(); e; e = e->next) {
    const CSongEvent* event = b->Events().GetAt(e);
    const SongWaveRecord* wave = event->Wave();
    if (!wave) continue;
    // A clip whose end lies before its start counts as having no length.
    const std::int64_t length = std::max<std::int64_t>(0, wave->clipEnd - wave->clipStart);
    const std::int32_t end =
        RefTimeToTick(TickToRefTime(b->Info().start + event->Data().time) + length);
    if (end != b->Info().end) {
      SetDerivedBlockEnd(track, block, end, false);
      Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, 0x10020, {track, block});
    }
    return;
  }
}

void CVelmoDoc::GrowBlockToEvent(Position track, Position block, Position event) {
  CBlock* b = GetBlock(track, block);
  if (!b || !event) return;
  const CSongEvent* e = b->Events().GetAt(event);
  // A far event on a late block would pass the last tick: the block then ends there.
  const std::int32_t end = AddTicks(b->Info().start, std::int64_t{e->Data().time} + e->GetDuration());
  // The block only ever grows: from 960 to 1440, an event at 600 lasting 480 moves the end to
  // 2040, while one that fits changes nothing.
  if (end <= b->Info().end) return;
  SetDerivedBlockEnd(track, block, end, true);
  Broadcast(MPMSG_DATA_CHANGED, MPDATA_BLOCK, 0x10020, {track, block});
}

bool CVelmoDoc::RecordBlockEnd(Position track, Position block, std::int32_t oldEnd) {
  // The last word is the former end. BlockEndSwap exchanges it with the current one each time it
  // is applied, so the record works in both directions.
  return Record(kUndoBlockEnd, {PosWord(track), PosWord(block), 0, 0,
                                IntWord(m_tracks.GetAt(track)->Info().kind), IntWord(oldEnd)});
}

void CVelmoDoc::SetDerivedBlockEnd(Position track, Position block, std::int32_t end,
                                   bool withLinks) {
  CBlock* b = GetBlock(track, block);
  // Undo must give the block (and its links) back the length they had, and redo grow them
  // again; without a step the change is the edit's own business, as while recording.
  const bool withUndo = StepOpen();
  // Reads the end still in force, so it has to run before SetEnd.
  if (withUndo) RecordBlockEnd(track, block, b->Info().end);
  b->SetEnd(end);
  // Passes the length rather than the end, since each link has its own start.
  if (withLinks) ResizeLinksTo(track, block, end - b->Info().start, withUndo);
}

} // namespace song
