/*
 * Turns the song's change messages into pending work for the block pane. Handlers drop stale
 * entries and draw starts at once, collect the area to repaint, and queue records for whatever
 * must be read from the song again. One refresh is posted for many changes; ApplyQueue later reads
 * the song under its lock, applies the records and repaints. Selection, undo and some value
 * messages repaint directly, which also paints the area collected until then.
 */
#include "views/model/CBlockPaneRefresh.h"

#include "song/PositionHandles.h"
#include "views/model/CTimeLine.h"
#include "views/model/PaneRect.h"
#include "views/model/TrackRows.h"

#include <vector>

namespace views {

namespace {

constexpr DWORD kRepaintNow = 0x80000000;
// A changed block whose flags hold none of these bits keeps its entry and draw start as they are.
constexpr DWORD kBlockFieldBits = 0x8233;
constexpr DWORD kTrackRedrawBits = 0x23;
constexpr DWORD kTrackIndexBit = 0x100;

/// The positions a song id names. The song issues the handles of a removed item's slot for
/// its notification, so they still resolve to the positions the entries hold.
song::CPosObj Positions(const tagMPID& id) {
  using song::PositionHandles;
  return {PositionHandles::Resolve(id.dwTrackID), PositionHandles::Resolve(id.dwBlockID),
          PositionHandles::Resolve(id.dwEventID)};
}

} // namespace

// Null means that no draw start is kept for the block.
const DrawStart* CBlockPaneRefresh::FindDrawStart(song::Position block) const {
  const auto it = m_drawCache.find(block);
  return it == m_drawCache.end() ? nullptr : &it->second;
}

// The rectangle is one pixel larger on each side, then cut to the client area: x 100..200 with a
// scroll of 30 gives 69..171. It depends on the entry's current track and info, so the old area
// must be added before either changes.
RECT CBlockPaneRefresh::EntryRect(const CEventRef& entry) const {
  const RowSpan row = m_rows.TrackRowRect(entry.track);
  if (row.top == row.bottom) return {};
  const LONG sx = m_timeLine.ScrollX();
  const RECT r{m_timeLine.TickToX(entry.info.start) - sx - 1, row.top - m_scrollY - 1,
               m_timeLine.TickToX(entry.info.end) - sx + 1, row.bottom - m_scrollY + 1};
  return IntersectRects(r, m_client);
}

// Only collects; nothing is painted until RepaintPending, which then starts again from an empty
// area.
void CBlockPaneRefresh::AddArea(const RECT& r) { m_area = UnionRects(m_area, IntersectRects(r, m_client)); }

void CBlockPaneRefresh::RepaintPending() {
  if (!IsEmptyRect(m_area)) m_host.Repaint(m_area);
  m_area = {};
}

void CBlockPaneRefresh::Queue(std::int32_t kind, const Id& id, std::int32_t changed) {
  // A later record for an item replaces the earlier ones of the same item.
  m_queue.RemoveIf([&](const CNotifyObj& r) {
    // The value of changed is not compared, so a later display refresh would also replace a
    // waiting build record of the same item. The new record goes to the end of the queue.
    return r.kind == kind && r.track == id.track && r.block == id.block && r.event == id.event;
  });
  m_queue.Append(std::make_unique<CNotifyObj>(kind, id, changed));
  m_changesQueued = true;
}

void CBlockPaneRefresh::PostIfQueued() {
  // m_refreshPosted stays set until ApplyQueue runs, so changes arriving in between join the
  // refresh already on its way.
  if (!m_changesQueued || m_refreshPosted) return;
  // A failed post keeps the flag, so the next change posts again.
  if (!m_host.PostRefresh()) return;
  m_refreshPosted = true;
  m_changesQueued = false;
}

int CBlockPaneRefresh::OnSongChanged(const tagMPMSG& m) {
  const GUID& type = m.guidType;
  const Id src = Positions(m.SrcId);
  if (type == MPMSG_DATA_CHANGED) {
    Id dst = Positions(m.DstId);
    // Ids missing from the destination are filled from the source, so a difference between the two
    // tells the handlers that the item's position changed.
    if (!dst.track) dst.track = src.track;
    if (!dst.block) dst.block = src.block;
    if (!dst.event) dst.event = src.event;
    if (m.eType == MPDATA_TRACK) OnTrackChanged(m, src, dst);
    else if (m.eType == MPDATA_BLOCK) OnBlockChanged(m, src, dst);
    else if (m.eType == MPDATA_EVENT) OnEventChanged(m, src, dst);
    PostIfQueued();
  } else if (type == MPMSG_SELECTION_CHANGED) {
    if ((m.eType == MPDATA_TRACK && m.dwValue == 1) || (m.eType == MPDATA_BLOCK && m.dwValue == 0)) {
      // A block that has no entry adds no area when its track is known; a track alone adds its
      // band, and no track at all the whole client area.
      if (const CEventRef* entry = src.block ? m_entries.Find(src.track, src.block) : nullptr)
        AddArea(EntryRect(*entry));
      else if (src.track && !src.block)
        AddArea(TrackBand(src.track));
      else if (!src.track)
        AddArea(m_client);
    }
    RepaintPending();
  } else if (type == MPMSG_UNDO_CHANGED) {
    RepaintPending();
  } else if (type == MPMSG_BLOCK_VALUE_CHANGED) {
    OnBlockValue(m, src);
  } else if (type == MPMSG_VIEW_INTERNAL) {
    m_host.SelectTool(m.dwValue);
  } else if (type == MPMSG_METER_CHANGED || type == MPMSG_TEMPO_CHANGED) {
    AddArea(m_client);
    if (m.dwFlags & kRepaintNow) RepaintPending();
  }
  return 0;
}

void CBlockPaneRefresh::OnTrackChanged(const tagMPMSG& m, const Id& src, const Id& dst) {
  if (m.dwFlags & MPFLAG_EVENTS_CHANGED) {
    DropTrack(src.track);
    Queue(kNotifyTrack, {dst.track}, 0);
  } else if (m.dwFlags & MPFLAG_INSERTED) {
    Queue(kNotifyTrack, {dst.track}, 0);
  } else if (m.dwFlags & MPFLAG_DELETED) {
    DropTrack(src.track);
  }
  if (!(m.dwFlags & MPFLAG_CHANGED)) return;
  const auto display = m_displays.find(src.track);
  // DropTrack has erased this record when the events changed, so the method ends here and the
  // build record just queued is not replaced by a display refresh.
  if (display == m_displays.end()) return;
  std::vector<CEventRef*> collected;
  // Collected before the entries get their new track, since the search goes by the old one.
  for (const auto& e : m_entries.Elements())
    if (e->track == src.track) collected.push_back(e.get());
  if (dst.track != src.track) {
    // The track's record went to another slot: its entries and display record follow it.
    for (CEventRef* e : collected) e->track = dst.track;
    // Copied out first because the erase ends the life of the record that display points to.
    const TrackDisplay record = display->second;
    m_displays.erase(display);
    m_displays[dst.track] = record;
    m_queue.RemoveMatching(kNotifyTrack, src);
  }
  if (m.dwFlags & kTrackRedrawBits) {
    Queue(kNotifyTrack, {dst.track}, 1);
    // Applying the display record does not touch the draw starts, so they are dropped here.
    for (CEventRef* e : collected) m_drawCache.erase(e->block);
  }
  if (m.dwFlags & kTrackIndexBit) {
    m_drawCache.clear();
    AddArea(m_client);
  }
}

void CBlockPaneRefresh::OnBlockChanged(const tagMPMSG& m, const Id& src, const Id& dst) {
  const DWORD f = m.dwFlags;
  const Id block{dst.track, dst.block};
  if ((f & MPFLAG_EVENTS_CHANGED) || dst.block != src.block)
    DropAndReinsert(src, block);
  else if (f & MPFLAG_INSERTED)
    Queue(kNotifyBlock, block, 0);
  if (!(f & MPFLAG_CHANGED)) {
    if (f & MPFLAG_DELETED) DropBlock(src);
    if (f & MPFLAG_MOVED) DropAndReinsert(src, block);
    if (f & MPFLAG_COPIED) Queue(kNotifyBlock, block, 0);
    return;
  }
  if (!(f & kBlockFieldBits)) return;
  // After a drop above the entry is gone, and the method ends without doing the work twice.
  CEventRef* entry = m_entries.Find(src.track, src.block);
  if (!entry) return;
  if (!entry->IsLink()) {
    // A normal block takes its links' entries with it, and all of them are built again from one
    // record.
    DropAndReinsert(src, block);
    return;
  }
  // A link is updated in place.
  AddArea(EntryRect(*entry));
  m_drawCache.erase(entry->block);
  // The entry takes its new position now so that ApplyRecord finds it under the queued ids; its
  // info follows there, under the lock. The draw start had to go first, while the old block was
  // still its key.
  entry->track = dst.track;
  entry->block = dst.block;
  Queue(kNotifyBlock, block, 1);
}

void CBlockPaneRefresh::OnEventChanged(const tagMPMSG& m, const Id& src, const Id& dst) {
  if (m.dwFlags & MPFLAG_DELETED) {
    DropEvent(src);
  } else if (m.dwFlags & (MPFLAG_EVENTS_CHANGED | MPFLAG_CHANGED)) {
    // The drop comes before the queueing: it removes waiting records of the event and would
    // otherwise take the new one too.
    DropEvent(src);
    Queue(kNotifyEvent, dst, 0);
  } else if (m.dwFlags & MPFLAG_INSERTED) {
    Queue(kNotifyEvent, dst, 0);
  }
}

void CBlockPaneRefresh::OnBlockValue(const tagMPMSG& m, const Id& src) {
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    // A temporary entry serves to compute the area from the song's current info; the stored entry
    // is not changed. The lock's scope ends before the repaint.
    CEventRef grown;
    grown.track = src.track;
    if (!src.block || !Exists(src.track, src.block) ||
        !m_doc.GetBlockInfo(src.track, src.block, grown.info))
      return;
    AddArea(EntryRect(grown));
  }
  if (m.dwFlags & kRepaintNow) RepaintPending();
}

void CBlockPaneRefresh::RemoveEntry(CEventRef* entry) {
  // The area and the cache key are read from the entry before it is deleted. The pointer is dead
  // afterwards.
  AddArea(EntryRect(*entry));
  m_drawCache.erase(entry->block);
  m_entries.RemoveAtAndDelete(m_entries.Find(entry));
}

void CBlockPaneRefresh::DropTrack(song::Position track) {
  m_displays.erase(track);
  // The track's own entries go with it, and the links that show its blocks elsewhere.
  std::vector<CEventRef*> gone;
  for (const auto& e : m_entries.Elements())
    if (e->track == track || (e->IsLink() && e->info.linkTrack == track)) gone.push_back(e.get());
  // Removal changes the list, so it waits until the search through the list is done.
  for (CEventRef* e : gone) RemoveEntry(e);
  AddArea(m_client);
  m_queue.RemoveMatching(kNotifyTrack, {track});
  m_changesQueued = true;
}

void CBlockPaneRefresh::DropBlock(const Id& id) {
  m_queue.RemoveMatching(kNotifyBlock, id);
  if (CEventRef* entry = m_entries.Find(id.track, id.block)) RemoveEntry(entry);
  // Set even though no record is queued: the refresh is also what repaints the area of the removed
  // entry.
  m_changesQueued = true;
}

void CBlockPaneRefresh::DropAndReinsert(const Id& src, const Id& dst) {
  // Must come before Queue below, because with src equal to dst it would delete the record just
  // queued. DropBlock removes the block's own entry; the loop then finds the links that show it.
  DropBlock(src);
  std::vector<CEventRef*> gone;
  for (const auto& e : m_entries.Elements())
    if ((e->track == src.track && e->block == src.block) ||
        (e->IsLink() && e->info.linkTrack == src.track && e->info.linkBlock == src.block))
      gone.push_back(e.get());
  for (CEventRef* e : gone) RemoveEntry(e);
  Queue(kNotifyBlock, dst, 0);
}

void CBlockPaneRefresh::DropEvent(const Id& id) {
  ForEachShowing(id.track, id.block, [&](CEventRef& e) {
    const auto cached = m_drawCache.find(e.block);
    // A draw start that names another event stays, as removing this event does not affect it.
    if (cached != m_drawCache.end() && cached->second.event == id.event) m_drawCache.erase(cached);
    AddArea(EntryRect(e));
  });
  m_queue.RemoveMatching(kNotifyEvent, id);
  m_changesQueued = true;
}

} // namespace views
