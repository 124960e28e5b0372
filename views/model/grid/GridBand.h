#pragma once
// A click in the parameter grid spread over a band of rows, and a folder row's click spread over
// its tracks: which tracks take the value, and writing it to each. Track records change through
// CVelmoDoc::SetTrackInfo, which broadcasts each change and records no undo step. [UI thread]

#include "song/PosList.h"
#include "song/SongInfo.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace views {

class CTrkObj;
class TrackRows;

/// The visible rows first .. last (first <= last) that a click applies to.
struct RowBand {
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool operator==(const RowBand&) const = default;
};

/// The band from the anchor row to `row`, in either direction.
RowBand BandBetween(std::int32_t anchor, std::int32_t row);

/// The tracks of the band's rows from first to last: a folder row gives none, and the first
/// row that does not exist ends the list.
std::vector<song::Position> BandTracks(const TrackRows& rows, RowBand band);

/// The tracks of a folder row's children in order, collapsed or not; none for a track row.
std::vector<song::Position> FolderTracks(const CTrkObj& folder);

/// Under the song's write lock, reads each track's record, lets `change` change it and writes it
/// back with its extension (SetTrackInfo); a track that cannot be read is skipped. Tracks are
/// taken in order.
void ChangeTracks(song::CVelmoDoc& doc, std::span<const song::Position> tracks,
                  const std::function<void(song::SongTrackInfo&)>& change);

/// Under the song's read lock, the records of `tracks` in order (a track that cannot be read is
/// left out).
std::vector<song::SongTrackInfo> ReadTrackInfos(song::CVelmoDoc& doc, std::span<const song::Position> tracks);

} // namespace views
