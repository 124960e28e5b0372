#pragma once
// CBlockSelector: the track view's block selection commands. Each changes only the song's block
// selection, over every track but the master track. [UI thread, song lock held]

#include "song/CVelmoDoc.h"

namespace views {

class CBlockSelector {
 public:
  /// How SelectBlocksOfTrack treats the selection.
  enum TrackMode { kOnlyTrack = 0, kAddTrack = 1, kRemoveTrack = 2 };

  explicit CBlockSelector(song::CVelmoDoc& doc) : m_doc(doc) {}

  /// The blocks of `track` (the current track when null): the only selection, added to it or
  /// taken out of it.
  void SelectBlocksOfTrack(song::Position track, TrackMode mode);
  /// Every block that starts at or after the play position.
  void SelectFromPosition();
  /// Per track, the blocks before the first one that starts at or after the play position.
  void SelectBeforePosition();
  /// Every block that was not selected.
  void InvertSelection();
  /// Every block of a colour some selected block has.
  void SelectSameColour();
  /// Every block.
  void SelectAll();
  /// The track view's double click on a track: with Ctrl the track's blocks leave the
  /// selection when one of them is selected, else join it; without, they alone are selected.
  void SelectTrackBlocks(song::Position track, bool ctrl);

 private:
  /// Calls `f(track, block, info)` for every block of the tracks after the master track; `f`
  /// answers false to go on with the next track.
  template <class F>
  void ForEachBlock(F f) const;

  song::CVelmoDoc& m_doc;
};

} // namespace views
