/*
 * Gathers the tracks that a click applies to, from a row band or a folder, and reads or rewrites
 * their records. The position lists are built first and then passed to the functions that take the
 * song lock themselves.
 */
#include "views/model/grid/GridBand.h"

#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"

#include <algorithm>

namespace views {

RowBand BandBetween(std::int32_t anchor, std::int32_t row) {
  return {std::min(anchor, row), std::max(anchor, row)};
}

std::vector<song::Position> BandTracks(const TrackRows& rows, RowBand band) {
  std::vector<song::Position> tracks;
  for (std::int32_t row = band.first; row <= band.last; ++row) {
    const CTrkObj* entry = rows.EntryAtRow(row);
    if (!entry) break;
    if (!entry->IsFolder() && entry->Track()) tracks.push_back(entry->Track());
  }
  return tracks;
}

std::vector<song::Position> FolderTracks(const CTrkObj& folder) {
  std::vector<song::Position> tracks;
  for (const auto& child : folder.GetChildren(true))
    if (child->Track()) tracks.push_back(child->Track());
  return tracks;
}

void ChangeTracks(song::CVelmoDoc& doc, std::span<const song::Position> tracks,
                  const std::function<void(song::SongTrackInfo&)>& change) {
  // One exclusive hold spans the whole loop, so no other holder of the lock sees only some tracks
  // changed, or changes a record between its read and its write back.
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  for (song::Position track : tracks) {
    // The record is new for each track, so no field carries over from the track before.
    song::SongTrackInfo info;
    if (!doc.GetTrackInfo(track, info)) continue;
    change(info);
    doc.SetTrackInfo(track, info, true);
  }
}

std::vector<song::SongTrackInfo> ReadTrackInfos(song::CVelmoDoc& doc, std::span<const song::Position> tracks) {
  std::vector<song::SongTrackInfo> infos;
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  for (song::Position track : tracks) {
    song::SongTrackInfo info;
    if (doc.GetTrackInfo(track, info)) infos.push_back(std::move(info));
  }
  return infos;
}

} // namespace views
