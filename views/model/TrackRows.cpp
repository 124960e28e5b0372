/*
 * Keeps the track view's rows, single tracks and folders with child tracks, and answers which row,
 * track or height lies where. RequestRebuild sets the rows aside in m_previous, and Rebuild reads
 * the song anew, taking heights and open folders from them. Most lookups go through ForEachVisible
 * and so agree on row indexes and on tops, which count from the upper edge of the first row.
 * Dropping a dragged row edits the song's track order and folder numbers, not the row lists
 * directly.
 */
#include "views/model/TrackRows.h"

#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"
#include "views/model/UndoStepScope.h"

#include <algorithm>
#include <map>
#include <new>
#include <set>

namespace views {

// Appends to m_previous, so several requests before one Rebuild lose no heights. Until Rebuild
// runs there are no current rows.
void TrackRows::RequestRebuild() {
  for (auto& row : m_rows) m_previous.push_back(std::move(row));
  m_rows.clear();
}

// The oldest set-aside rows are searched first. The result points into m_previous and is valid
// only until that is cleared.
const CTrkObj* TrackRows::PreviousEntry(song::Position track) const {
  for (const auto& row : m_previous) {
    if (const CTrkObj* entry = row->Find(track)) return entry;
  }
  return nullptr;
}

void TrackRows::Rebuild(song::CVelmoDoc& doc) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  const std::int32_t newHeight = m_rowZoom * 10;
  // Only open folders are noted, so a folder not found here comes back closed and at the standard
  // height.
  std::map<std::int32_t, std::int32_t> expandedHeights;
  for (const auto& row : m_previous)
    if (row->IsFolder() && static_cast<const CTrkFolder&>(*row).IsExpanded())
      expandedHeights[row->GetFolderNumber()] = row->Height();
  // Tracks with the same folder number join one row, placed where the first of them stands, even
  // when other tracks lie between. The raw pointers stay valid as m_rows grows, because the rows
  // are held by unique_ptr.
  std::map<std::int32_t, CTrkFolder*> folders;
  try {
    song::Position pos = doc.GetFirstTrackPosition();
    if (pos) pos = song::PosList<song::CTrack>::Next(pos);  // the master track has no row
    for (; pos; pos = song::PosList<song::CTrack>::Next(pos)) {
      song::SongTrackInfo info;
      if (!doc.GetTrackInfo(pos, info)) continue;
      const CTrkObj* previous = PreviousEntry(pos);
      const std::int32_t folder = song::TrackFolderNumber(info);
      auto entry = std::make_unique<CTrkObj>(previous ? previous->Height() : newHeight, pos, folder);
      if (folder == 0) {
        m_rows.push_back(std::move(entry));
      } else if (auto met = folders.find(folder); met != folders.end()) {
        met->second->AddChild(std::move(entry));
      } else {
        const auto kept = expandedHeights.find(folder);
        const bool expanded = kept != expandedHeights.end();
        auto row = std::make_unique<CTrkFolder>(expanded ? kept->second : newHeight, folder, expanded);
        row->AddChild(std::move(entry));
        folders[folder] = row.get();
        m_rows.push_back(std::move(row));
      }
    }
  } catch (const std::bad_alloc&) {
    // The rows built so far stay.
  }
  // Cleared only after the walk, which reads the old heights from it for each track.
  m_previous.clear();
}

void TrackRows::SetRowZoom(std::uint8_t zoom) {
  // The change in standard height is added to each row, so differences between rows are kept: from
  // zoom 2 to 3, a row of 35 becomes 45. Children of closed folders are adjusted too and fit when
  // their folder opens.
  const std::int32_t delta = (static_cast<std::int32_t>(zoom) - m_rowZoom) * 10;
  for (const auto& row : m_rows) {
    row->SetHeight(row->Height() + delta);
    for (const auto& child : row->GetChildren(true)) child->SetHeight(child->Height() + delta);
  }
  m_rowZoom = zoom;
}

// Walks from top to bottom, each folder row followed by its shown children, and passes the entry,
// its running index and its top. The walk stops when `visit` answers false.
void TrackRows::ForEachVisible(
    const std::function<bool(CTrkObj&, std::int32_t, std::int32_t)>& visit) const {
  std::int32_t index = 0;
  std::int32_t top = 0;
  auto step = [&](CTrkObj& entry) {
    const bool more = visit(entry, index++, top);
    top += entry.Height();
    return more;
  };
  for (const auto& row : m_rows) {
    if (!step(*row)) return;
    for (const auto& child : row->GetChildren(false))
      if (!step(*child)) return;
  }
}

std::int32_t TrackRows::VisibleHeight() const {
  std::int32_t sum = 0;
  // The comma expression adds the height and then answers true, so the walk goes on to the end.
  ForEachVisible([&](CTrkObj& e, std::int32_t, std::int32_t) { return sum += e.Height(), true; });
  return sum;
}

std::int32_t TrackRows::VisibleRowCount() const {
  std::int32_t count = 0;
  ForEachVisible([&](CTrkObj&, std::int32_t, std::int32_t) { return ++count, true; });
  return count;
}

bool TrackRows::ResizeRow(std::int32_t row, std::int32_t delta) {
  CTrkObj* entry = EntryAtRow(row);
  if (!entry) return false;
  entry->SetHeight(entry->Height() + delta);
  return true;
}

CTrkObj* TrackRows::EntryAtRow(std::int32_t row) const {
  CTrkObj* found = nullptr;
  ForEachVisible([&](CTrkObj& e, std::int32_t index, std::int32_t) {
    if (index == row) found = &e;
    return !found;
  });
  return found;
}

// Takes the first row whose bottom lies below `y`: with heights 40 and 60, y 40 belongs to row 1.
// A negative `y` gives row 0. Below the last row `clamp` decides between that row and -1; without
// rows the answer is -1 either way.
std::int32_t TrackRows::RowAtY(std::int32_t y, bool clamp) const {
  std::int32_t found = -1;
  std::int32_t last = -1;
  ForEachVisible([&](CTrkObj& e, std::int32_t index, std::int32_t top) {
    last = index;
    if (y < top + e.Height()) found = index;
    return found < 0;
  });
  return found >= 0 ? found : (clamp ? last : -1);
}

CTrkObj* TrackRows::EntryAtY(std::int32_t y) const { return EntryAtRow(RowAtY(y, false)); }

song::Position TrackRows::TrackAtRow(std::int32_t row) const {
  const CTrkObj* entry = EntryAtRow(row);
  return entry ? entry->Track() : nullptr;
}

song::Position TrackRows::TrackAtY(std::int32_t y) const { return TrackAtRow(RowAtY(y, false)); }

// The span is overwritten at each row until the index matches, so an index past the end gives the
// last visible row's span.
RowSpan TrackRows::SpanOfRow(std::int32_t row) const {
  if (row < 0) return {-1, -1};
  RowSpan span;
  ForEachVisible([&](CTrkObj& e, std::int32_t index, std::int32_t top) {
    span = {top, top + e.Height()};
    return index != row;
  });
  return span;
}

RowSpan TrackRows::RowSpanAtY(std::int32_t y) const { return SpanOfRow(RowAtY(y, true)); }

// A track hidden in a closed folder gets the folder row's span. That is why this walks m_rows
// itself: ForEachVisible would not show such a track.
RowSpan TrackRows::TrackRowRect(song::Position track) const {
  if (!track) return {};
  std::int32_t top = 0;
  for (const auto& row : m_rows) {
    const CTrkObj* entry = row->Find(track);
    const auto shown = row->GetChildren(false);
    if (entry && (entry == row.get() || shown.empty())) return {top, top + row->Height()};
    top += row->Height();
    for (const auto& child : shown) {
      if (child.get() == entry) return {top, top + child->Height()};
      top += child->Height();
    }
  }
  return {};
}

std::int32_t TrackRows::RowOfTrack(song::Position track) const {
  std::int32_t found = -1;
  // Null is refused first, since an entry without a track of its own would match it. A track
  // hidden in a closed folder gives -1 here.
  if (!track) return found;
  ForEachVisible([&](CTrkObj& e, std::int32_t index, std::int32_t) {
    if (e.Track() == track) found = index;
    return found < 0;
  });
  return found;
}

std::int32_t TrackRows::NextFreeFolderNumber() const {
  std::set<std::int32_t> taken;
  for (const auto& row : m_rows) taken.insert(row->GetFolderNumber());
  // Takes the lowest free number, filling gaps: with 1, 2 and 4 taken it answers 3.
  for (std::int32_t n = 1; n > 0; ++n)
    if (!taken.count(n)) return n;
  return 0;
}

bool TrackRows::ReplaceRowTrack(song::Position oldTrack, song::Position newTrack) {
  for (const auto& row : m_rows) {
    if (CTrkObj* entry = row->Find(oldTrack)) {
      entry->SetTrack(newTrack);
      return true;
    }
  }
  return false;
}

void TrackRows::DropTrack(song::Position track) {
  if (!track) return;
  // Both lists are searched, as Rebuild still looks tracks up in the set-aside rows.
  for (CTrkObj::Children* rows : {&m_rows, &m_previous}) {
    std::erase_if(*rows, [track](const std::unique_ptr<CTrkObj>& row) {
      if (!row->IsFolder()) return row->Track() == track;
      auto& folder = static_cast<CTrkFolder&>(*row);
      // A folder row goes only when this call took its last child.
      return folder.RemoveChild(track) && folder.GetChildren(true).empty();
    });
  }
}

void TrackRows::FollowTrackMessage(const tagMPMSG& message) {
  if (message.guidType != MPMSG_DATA_CHANGED || message.eType != MPDATA_TRACK) return;
  const song::Position source = song::PositionHandles::Resolve(message.SrcId.dwTrackID);
  // Deletion is tested first, so a message with both flags drops the track. After a move the entry
  // stays in its row and only takes the new position.
  if (message.dwFlags & MPFLAG_DELETED) {
    DropTrack(source);
  } else if (message.dwFlags & kTrackMovedFlag) {
    ReplaceRowTrack(source, song::PositionHandles::Resolve(message.DstId.dwTrackID));
  }
}

bool TrackRows::DropRow(song::CVelmoDoc& doc, std::int32_t source, std::int32_t y) {
  const CTrkObj* from = EntryAtRow(source);
  if (!from || m_rows.empty()) return false;
  if (y < 0) {
    // The inner scope releases the shared lock before MoveRowTracks takes the exclusive one on the
    // same document.
    song::Position master;
    {
      song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
      master = doc.GetFirstTrackPosition();
    }
    // A drop above the first row uses a temporary entry for the master track as target, so the
    // tracks land right behind it, and folder number 0 takes them out of their folder.
    const CTrkObj top(kMinRowHeight, master, 0);
    return MoveRowTracks(doc, *from, top);
  }
  const CTrkObj* to = EntryAtY(y);
  // A `y` below the rows counts as a drop on the last one.
  return MoveRowTracks(doc, *from, to ? *to : *m_rows.back());
}

// Puts the tracks of `source` behind the last track of `target` and gives them the target's folder
// number. A folder brings all its children along, shown or not.
bool TrackRows::MoveRowTracks(song::CVelmoDoc& doc, const CTrkObj& source, const CTrkObj& target) {
  std::vector<song::Position> tracks;
  if (source.Track()) tracks.push_back(source.Track());
  for (const auto& child : source.GetChildren(true)) tracks.push_back(child->Track());
  if (tracks.empty()) return false;
  song::Position after = target.Track();
  if (const auto children = target.GetChildren(true); !children.empty())
    after = children.back()->Track();
  if (!after) return false;
  // When the last target track is itself among the moving ones, as in a drop of a row onto itself,
  // the order stays and only the folder numbers are written.
  const bool ontoItself = std::find(tracks.begin(), tracks.end(), after) != tracks.end();

  // Declared before the step, so the lock is still held when the step is closed, also on the early
  // returns that leave it uncommitted.
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  UndoStepScope step(doc, kArrangeTracksStep);
  if (!step.IsOpen()) return false;
  // The moves come first: a refused one cancels the step before any track info changed.
  for (song::Position& track : tracks) {
    if (ontoItself) break;
    // Each track follows the one moved before it, so the tracks keep their order.
    track = after = doc.MoveTrack(track, after);
    if (!after) return false;
  }
  // The list now holds the positions MoveTrack returned, because the loop above writes them back
  // through its reference.
  for (song::Position track : tracks) {
    song::SongTrackInfo info;
    if (!doc.GetTrackInfo(track, info)) return false;
    song::SetTrackFolderNumber(info, target.GetFolderNumber());
    doc.SetTrackInfo(track, info, true);
  }
  step.Commit();
  return true;
}

} // namespace views
