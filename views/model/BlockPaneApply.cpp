// The block pane's deferred refresh: applying the queued change records to the entries and
// caches, and building the entries of a track.

#include "views/model/CBlockPaneRefresh.h"
#include "views/model/CTimeLine.h"
#include "views/model/PaneRect.h"
#include "views/model/TrackRows.h"

#include <algorithm>
#include <new>

namespace views {

// The track is tested first because GetTrack's result is dereferenced right after. A null block
// asks about the track alone.
bool CBlockPaneRefresh::Exists(song::Position track, song::Position block) const {
  if (!m_doc.Tracks().Contains(track)) return false;
  return !block || m_doc.GetTrack(track)->Blocks().Contains(block);
}

// Gives the track's row over the full client width, moved from content to client coordinates: a
// row 40..60 with m_scrollY 15 becomes 25..45. A row without height gives an empty rectangle.
RECT CBlockPaneRefresh::TrackBand(song::Position track) const {
  const RowSpan row = m_rows.TrackRowRect(track);
  if (row.top == row.bottom) return {};
  return {m_client.left, row.top - m_scrollY, m_client.right, row.bottom - m_scrollY};
}

void CBlockPaneRefresh::RefreshDisplay(song::Position track, TrackDisplay& display) {
  song::SongTrackInfo info;
  // When the track info can't be read the record keeps what it held, so a new one made by
  // BuildTrack keeps its defaults.
  if (!m_doc.GetTrackInfo(track, info)) return;
  display.flags = info.paramViewMask;
  display.channel = info.channel;
  display.displayChannel = info.extWord2;
  std::copy(std::begin(info.paramBytes), std::end(info.paramBytes), display.bytes);
  display.extraWord = info.extWord;
}

// The list owns the entry and the returned pointer only borrows it. Null means that an entry stood
// already or that the block info could not be read; the info is read before the append, so a
// failed read leaves nothing in the list.
CEventRef* CBlockPaneRefresh::BuildBlockEntry(song::Position track, song::Position block) {
  if (m_entries.Find(track, block)) return nullptr;  // built already in this refresh
  auto entry = std::make_unique<CEventRef>();
  if (!m_doc.GetBlockInfo(track, block, entry->info)) return nullptr;
  entry->track = track;
  entry->block = block;
  return m_entries.Append(std::move(entry))->get();
}

bool CBlockPaneRefresh::BuildTrack(song::Position track) {
  const song::CTrack* t = m_doc.GetTrack(track);
  if (!t) return false;
  TrackDisplay display;
  RefreshDisplay(track, display);
  m_displays[track] = display;
  try {
    const auto& blocks = t->Blocks();
    for (song::Position b = blocks.GetHeadPosition(); b; b = blocks.Next(b)) BuildBlockEntry(track, b);
  } catch (const std::bad_alloc&) {
    return false;  // the rest of the queue is still applied
  }
  return true;
}

void CBlockPaneRefresh::RebuildAll() {
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
  song::Position pos = m_doc.GetFirstTrackPosition();
  // Steps past the head track, so its block gets no entry here. Blocks that already have an entry
  // are passed over by BuildBlockEntry.
  if (pos) pos = song::PosList<song::CTrack>::Next(pos);
  for (; pos; pos = song::PosList<song::CTrack>::Next(pos))
    if (!BuildTrack(pos)) break;
  m_host.UpdateHorizontalRange();
}

void CBlockPaneRefresh::ApplyQueue() {
  // Cleared before the early return below; otherwise PostIfQueued would hold back every later
  // post.
  m_refreshPosted = false;
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    if (m_doc.GetTrackCount() == 0) return;  // the records wait for the next refresh
    for (const auto& record : m_queue.Elements()) ApplyRecord(*record);
  }
  // The shared lock is released by now, so the host's repaint runs outside it.
  m_queue.RemoveAllAndDelete();
  RepaintPending();
}

void CBlockPaneRefresh::ApplyRecord(const CNotifyObj& record) {
  // Records of items gone since they were queued do nothing.
  const song::Position track = record.track;
  if (!Exists(track, nullptr)) return;
  if (record.kind == kNotifyTrack) {
    // A record with changed 0 asks for the track's entries to be built; other values only refresh
    // its display record.
    if (record.changed == 0) {
      BuildTrack(track);
      AddArea(m_client);
      return;
    }
    TrackDisplay& display = m_displays[record.track];
    // Kept because RefreshDisplay overwrites it: a new extraWord repaints the whole client area,
    // the other fields just the track's band.
    const std::int32_t before = display.extraWord;
    RefreshDisplay(track, display);
    AddArea(TrackBand(track));
    if (display.extraWord != before) AddArea(m_client);
    return;
  }
  const song::Position block = record.block;
  song::SongBlockInfo info;
  if (!block || !Exists(track, block) || !m_doc.GetBlockInfo(track, block, info)) return;
  auto build = [&](song::Position t, song::Position b) {
    if (const CEventRef* entry = BuildBlockEntry(t, b)) AddArea(EntryRect(*entry));
  };
  if (record.kind == kNotifyBlock && record.changed == 0) {
    build(track, block);
    // DropAndReinsert removes the entries of a block's links along with its own but queues one
    // record, so the links on all tracks are looked up and built again here.
    if (info.kind == song::kBlockKindNormal) {
      const auto& tracks = m_doc.Tracks();
      for (song::Position t = tracks.GetHeadPosition(); t; t = tracks.Next(t)) {
        const auto& blocks = m_doc.GetTrack(t)->Blocks();
        for (song::Position b = blocks.GetHeadPosition(); b; b = blocks.Next(b)) {
          const song::SongBlockInfo& link = blocks.GetAt(b)->Info();
          if (link.kind == song::kBlockKindLink && link.linkTrack == track && link.linkBlock == block)
            build(t, b);
        }
      }
    }
    m_host.UpdateHorizontalRange();
  } else if (record.kind == kNotifyBlock) {
    if (CEventRef* entry = m_entries.Find(record.track, record.block)) {
      // EntryRect works from entry->info, so the area is added before and after the update. A link
      // moved from 480..960 to 960..1440 needs both places repainted.
      AddArea(EntryRect(*entry));
      entry->info = info;
      AddArea(EntryRect(*entry));
      m_drawCache.erase(entry->block);
    }
  } else if (record.kind == kNotifyEvent) {
    song::SongEventData event;
    const song::CBlock* owner = m_doc.ResolveEventBlock(track, block);
    if (!owner || !owner->Events().Contains(record.event) ||
        !m_doc.GetEventData(track, block, record.event, event, false))
      return;
    const auto shown = m_displays.find(record.track);
    // The draw start is dropped for any event type, but an area is added only when the track's
    // flags include this type.
    const bool drawn = shown != m_displays.end() && (shown->second.flags & event.type);
    ForEachShowing(track, block, [&](CEventRef& e) {
      m_drawCache.erase(e.block);
      if (drawn) AddArea(EntryRect(e));
    });
    if (event.type == MPWAVE && event.time == 0) m_host.UpdateHorizontalRange();
  }
}

} // namespace views
