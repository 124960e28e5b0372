#pragma once
// TrackRows: the row list of the song window. Tracks outside folders get a row each; the tracks
// of one folder number are gathered under one folder row that stands where the folder's first
// track stands. Visible rows are the top-level rows, each expanded folder followed by its
// children; row indices count visible rows from 0 and y counts pixels from the first row's top.
// Every pane of the song window reads its row geometry here. [UI thread]

#include "player/PlayerContract.h"
#include "views/model/CTrkObj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace views {

/// A row's vertical extent, bottom exclusive; empty (top == bottom) when there is none.
struct RowSpan {
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  bool operator==(const RowSpan&) const = default;
};

/// The undo step of a row drag.
inline constexpr const char* kArrangeTracksStep = "Arrange Tracks";
/// The flag of a track message that names a track moved in the song: its old and new place.
inline constexpr DWORD kTrackMovedFlag = 0x100;
/// One scroll unit of the song window, pixels.
inline constexpr std::int32_t kScrollUnit = 20;
inline constexpr std::uint8_t kDefaultRowZoom = 8;

class TrackRows {
 public:
  /// Keeps the current rows aside so that their heights and expanded folders survive the
  /// next Rebuild; the row list becomes empty.
  void RequestRebuild();
  /// Builds the rows from the song's tracks (the master track gets none), taking heights and
  /// expanded flags from the rows kept aside, then drops those. Takes the song lock shared.
  void Rebuild(song::CVelmoDoc& doc);

  /// Adds (zoom - row zoom) x 10 pixels to every row, collapsed children too, and stores the
  /// zoom.
  void SetRowZoom(std::uint8_t zoom);
  std::uint8_t RowZoom() const { return m_rowZoom; }
  /// Adds `delta` to the visible row's height (never below 10); false without such a row.
  bool ResizeRow(std::int32_t row, std::int32_t delta);

  /// Sum of the visible rows' heights; the vertical scroll range is this / 20.
  std::int32_t VisibleHeight() const;
  std::int32_t ScrollRange() const { return VisibleHeight() / kScrollUnit; }
  std::int32_t VisibleRowCount() const;

  CTrkObj* EntryAtRow(std::int32_t row) const;
  CTrkObj* EntryAtY(std::int32_t y) const;
  /// The track of the row; null for a folder row and below the last row.
  song::Position TrackAtRow(std::int32_t row) const;
  song::Position TrackAtY(std::int32_t y) const;
  /// The visible row containing y; below the last row -1, or the last row with `clamp`.
  std::int32_t RowAtY(std::int32_t y, bool clamp) const;
  /// (-1, -1) for a negative index; beyond the last row, the last row's span.
  RowSpan SpanOfRow(std::int32_t row) const;
  /// The span of the row containing y; below the last row, the last row's span.
  RowSpan RowSpanAtY(std::int32_t y) const;
  /// The rows showing the track; a child of a collapsed folder gets its folder's span; empty
  /// when no row shows it.
  RowSpan TrackRowRect(song::Position track) const;
  /// The visible row showing the track, -1 when none (collapsed children are not found).
  std::int32_t RowOfTrack(song::Position track) const;
  /// The smallest folder number from 1 up that no top-level row has; 0 when all are taken.
  std::int32_t NextFreeFolderNumber() const;
  /// Lets the first row showing `oldTrack` show `newTrack`; false when none shows it.
  bool ReplaceRowTrack(song::Position oldTrack, song::Position newTrack);
  /// Takes out the row showing `track` (a folder left without children goes with it), and
  /// forgets it among the rows kept aside: the song has let the track go, and a paint before
  /// the next Rebuild reads every row's track.
  void DropTrack(song::Position track);
  /// Follows a track message of the song (MPMSG_DATA_CHANGED, MPDATA_TRACK) at once, inside
  /// the sender's notification: a deleted track's row goes, a moved track's row shows it at
  /// its new place. Other messages change nothing; the next Rebuild brings the rest.
  void FollowTrackMessage(const tagMPMSG& message);

  /// Drops the visible row `source` at y: above the rows (y < 0) its tracks go to the top,
  /// below them behind the last row. See MoveRowTracks.
  bool DropRow(song::CVelmoDoc& doc, std::int32_t source, std::int32_t y);
  /// Moves the source entry's tracks (its own, then its children's, keeping their order)
  /// behind the target entry's track (for a folder its last child's) and gives them the
  /// target's folder number, as one undo step "Arrange Tracks". When the target's track is one
  /// of the moved ones only the folder numbers change. The song is unchanged when the song
  /// refuses a move. Takes the song lock exclusive.
  bool MoveRowTracks(song::CVelmoDoc& doc, const CTrkObj& source, const CTrkObj& target);

  const CTrkObj::Children& Rows() const { return m_rows; }
  /// Calls `visit` with each visible row, its index and top; stops when it answers false.
  void ForEachVisible(const std::function<bool(CTrkObj&, std::int32_t, std::int32_t)>& visit) const;

 private:
  /// The row kept aside that showed `track`, or null.
  const CTrkObj* PreviousEntry(song::Position track) const;

  CTrkObj::Children m_rows;
  CTrkObj::Children m_previous;
  std::uint8_t m_rowZoom = kDefaultRowZoom;
};

} // namespace views
