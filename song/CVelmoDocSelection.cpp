// CVelmoDoc: block and event selections and the current track.
#include "song/CVelmoDoc.h"

#include <new>

namespace song {

// Holds two selections, of blocks and of events, plus the current track, and serves the select
// requests that change them. Each selection is a map keyed by the position of the selected block
// or event, so selecting the same item twice overwrites its entry instead of adding a second.
// Select is the general entry: it checks the target, applies the change through the small methods
// and broadcasts the result. The Move and Replace methods adjust stored entries when an edit gives
// a track, block or event a new position. The small methods send no notice themselves.
void CVelmoDoc::SelectBlock(Position track, Position block) {
  try {
    m_blockSelection[block] = {track, block, nullptr};
  } catch (const std::bad_alloc&) {
  }
}

bool CVelmoDoc::DeselectBlock(Position block) { return m_blockSelection.erase(block) != 0; }

bool CVelmoDoc::ClearBlockSelection() {
  const bool any = !m_blockSelection.empty();
  m_blockSelection.clear();
  return any;
}

void CVelmoDoc::SelectEvent(Position track, Position block, Position event) {
  try {
    m_eventSelection[event] = {track, block, event};
  } catch (const std::bad_alloc&) {
  }
}

bool CVelmoDoc::DeselectEvent(Position event) { return m_eventSelection.erase(event) != 0; }

bool CVelmoDoc::ClearEventSelection() {
  const bool any = !m_eventSelection.empty();
  m_eventSelection.clear();
  return any;
}

// Changes an entry only if the old block was selected, so an unselected block does not become
// selected by being moved. The old entry goes first: if oldBlock and newBlock are equal, erasing
// afterwards would drop the entry just stored.
bool CVelmoDoc::MoveBlockSelection(Position oldBlock, Position newTrack, Position newBlock) {
  if (!DeselectBlock(oldBlock)) return false;
  SelectBlock(newTrack, newBlock);
  return true;
}

bool CVelmoDoc::MoveEventSelectionBlock(Position oldBlock, Position newTrack, Position newBlock) {
  bool changed = false;
  // Entries are keyed by event, so changing the track and block inside the value leaves the map's
  // order and iterators intact.
  for (auto& [event, pos] : m_eventSelection) {
    if (pos.block != oldBlock) continue;
    pos.track = newTrack;
    pos.block = newBlock;
    changed = true;
  }
  return changed;
}

bool CVelmoDoc::MoveEventSelection(Position oldEvent, Position newEvent) {
  const auto it = m_eventSelection.find(oldEvent);
  if (it == m_eventSelection.end()) return false;
  // Copied before the erase, which destroys the entry that the iterator refers to.
  CPosObj pos = it->second;
  m_eventSelection.erase(it);
  pos.event = newEvent;
  try {
    m_eventSelection[newEvent] = pos;
  } catch (const std::bad_alloc&) {
  }
  return true;
}

// Used by MoveTrack, which puts the same CTrack object into a new list node. The track's blocks
// keep their positions, so the keys stay valid and only the track field has to change.
bool CVelmoDoc::ReplaceBlockSelectionTrack(Position oldTrack, Position newTrack) {
  bool changed = false;
  for (auto& [block, pos] : m_blockSelection)
    if (pos.track == oldTrack) pos.track = newTrack, changed = true;
  return changed;
}

bool CVelmoDoc::ReplaceEventSelectionTrack(Position oldTrack, Position newTrack) {
  bool changed = false;
  for (auto& [event, pos] : m_eventSelection)
    if (pos.track == oldTrack) pos.track = newTrack, changed = true;
  return changed;
}

// DeleteTrack and InsertTrack call this while already holding m_lock exclusively, so the hold
// nests. A null track clears the current track.
void CVelmoDoc::SetCurrentTrack(Position track) {
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  // Must run before m_currentPort is overwritten, or the port being left would no longer be known.
  SilenceOutputPort(m_currentPort);
  m_currentTrack = track;
  // Port and channel stay 0 when the new track is null or not a MIDI track.
  m_currentPort = 0;
  m_currentChannel = 0;
  SongTrackInfo info;
  if (GetTrackInfo(track, info) && info.kind == kTrackKindMidi) {
    m_currentPort = info.port;
    m_currentChannel = info.channel;
  }
  if (track && info.extWords[1]) m_services->NotifyRecorderTrack(track);
  m_services->PostNotify(1254, 6, 0);
  Broadcast(MPMSG_SELECTION_CHANGED, MPDATA_TRACK, 0, {track});
}

HRESULT CVelmoDoc::Select(std::uint32_t kind, std::uint32_t operation, std::uint32_t flags,
                          const CPosObj* target) {
  // The top bit chooses between selecting and deselecting; the other 31 bits filter by kind. With
  // 0x80000003, select is true and mask is 3, so items with bit 1 or bit 2 are selected. A mask of
  // 0 matches nothing in the loops.
  const bool select = flags & 0x80000000u;
  const std::uint32_t mask = flags & 0x7FFFFFFFu;
  auto setBlock = [&](Position t, Position b) {
    if (select)
      SelectBlock(t, b);
    else
      DeselectBlock(b);
  };
  auto setEvent = [&](Position t, Position b, Position e) {
    if (select)
      SelectEvent(t, b, e);
    else
      DeselectEvent(e);
  };
  auto broadcast = [&](_MPDATA_TYPE type, std::uint32_t value, CPosObj src) {
    Broadcast(MPMSG_SELECTION_CHANGED, type, flags, src, {}, 0, value);
  };
  if (kind == 1 && operation == 0) {
    if (select && (!target || !target->track || IsMaster(target->track)))
      return MPE_SELECTION_REFUSED;
    if (select)
      SetCurrentTrack(target->track);
    else if (!target || !target->track || target->track == m_currentTrack)
      SetCurrentTrack(nullptr);
    broadcast(MPDATA_TRACK, 0, {target ? target->track : nullptr});
    return S_OK;
  }
  if (kind == 1 && operation == 1) {
    if (!target || !target->track) return E_INVALIDARG;
    if (IsMaster(target->track)) return MPE_SELECTION_REFUSED;
    const PosList<CBlock>& blocks = m_tracks.GetAt(target->track)->Blocks();
    for (Position b = blocks.GetHeadPosition(); b; b = b->next)
      if (blocks.GetAt(b)->Info().kind & mask) setBlock(target->track, b);
    broadcast(MPDATA_TRACK, 1, {target->track});
    return S_OK;
  }
  if (kind == 2 && operation == 0) {
    if (target && target->track && target->block) {
      if (select && IsMaster(target->track)) return MPE_SELECTION_REFUSED;
      setBlock(target->track, target->block);
      broadcast(MPDATA_BLOCK, 0, {target->track, target->block});
      return S_OK;
    }
    // Half a target is refused; only a target with neither track nor block means the whole song.
    if (target && (target->track || target->block)) return E_INVALIDARG;
    for (Position t = m_tracks.GetHeadPosition(); t; t = t->next) {
      // The master is skipped only when selecting, so a deselect still reaches entries stored for
      // it.
      if (select && IsMaster(t)) continue;
      const PosList<CBlock>& blocks = m_tracks.GetAt(t)->Blocks();
      for (Position b = blocks.GetHeadPosition(); b; b = b->next)
        if (blocks.GetAt(b)->Info().kind & mask) setBlock(t, b);
    }
    broadcast(MPDATA_BLOCK, 0, {});
    return S_OK;
  }
  if (kind == 2 && operation == 1) {
    if (!target || !target->track || !target->block) return E_INVALIDARG;
    // The events come from the resolved block, but the entries are stored under the track and
    // block the caller named.
    const CBlock* b = ResolveEventBlock(target->track, target->block);
    if (!b) return E_FAIL;
    for (Position e = b->Events().GetHeadPosition(); e; e = e->next)
      if (b->Events().GetAt(e)->Data().type & mask) setEvent(target->track, target->block, e);
    broadcast(MPDATA_BLOCK, 1, {target->track, target->block});
    return S_OK;
  }
  if (kind == 3 && operation == 0) {
    if (target && (target->track || target->block || target->event)) {
      if (!target->track || !target->block || !target->event) return E_INVALIDARG;
      setEvent(target->track, target->block, target->event);
      broadcast(MPDATA_EVENT, 0, *target);
      return S_OK;
    }
    // Without a target, every track is scanned, and link blocks are passed over. Unlike the
    // single-event case above, this one applies the mask.
    for (Position t = m_tracks.GetHeadPosition(); t; t = t->next) {
      const PosList<CBlock>& blocks = m_tracks.GetAt(t)->Blocks();
      for (Position b = blocks.GetHeadPosition(); b; b = b->next) {
        const CBlock* block = blocks.GetAt(b);
        if (block->IsLink()) continue;
        for (Position e = block->Events().GetHeadPosition(); e; e = e->next)
          if (block->Events().GetAt(e)->Data().type & mask) setEvent(t, b, e);
      }
    }
    broadcast(MPDATA_EVENT, 0, {});
    return S_OK;
  }
  return E_NOTIMPL;
}

} // namespace song
