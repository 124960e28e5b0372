#pragma once
// The block pane's edits of the song's blocks: finding the block under a point, the click and
// band selections, and the insert, delete, divide and connect edits of the tools. The edits run
// under the caller's write lock inside the caller's open undo step. [UI thread, song lock held]

#include "song/CVelmoDoc.h"

#include <cstdint>
#include <optional>

namespace views {

/// The zones of a block hit: near its left edge, near its right edge, inside.
inline constexpr std::uint32_t kZoneLeftEdge = 1, kZoneRightEdge = 2, kZoneBody = 16;
/// Added to the zone when the hit selected a block that was not selected.
inline constexpr std::uint32_t kZoneJustSelected = 0x10000;
/// One measure of four quarters.
inline constexpr std::int32_t kOneMeasureTicks = 3840;

struct BlockHit {
  song::Position track = nullptr;
  song::Position block = nullptr;
  std::uint32_t zone = 0;
  std::int32_t start = 0;
  std::int32_t length = 0;  ///< to the end of its sound on an audio track
};

/// Where a block ends on the time line: the end of its sound where it has a wave event, else
/// its end tick.
std::int32_t PaneBlockEnd(const song::CVelmoDoc& doc, song::Position track, song::Position block,
                          const song::SongBlockInfo& info);

/// The block of `track` under `tick`: of the blocks that contain it, walking from the last, the
/// first selected one met before a block that does not contain it, else the last that does.
/// An unselected block hit becomes the selection (joins it with `addToSelection`). The zone is
/// an edge within `edgeTicks` of it.
std::optional<BlockHit> HitTestBlocks(song::CVelmoDoc& doc, song::Position track, std::int32_t tick,
                                      std::int32_t edgeTicks, bool addToSelection);

/// A click on a block: with `remove` it leaves the selection, else it alone is selected.
void SelectClickedBlock(song::CVelmoDoc& doc, const BlockHit& hit, bool remove);

/// Clears the selection of the master track's events.
void ClearMasterEventSelection(song::CVelmoDoc& doc);

/// Clears the block and the event selection.
void DeselectAllBlocksAndEvents(song::CVelmoDoc& doc);

/// A normal block of `length` ticks at `start` on `track`, selected; null when refused.
song::Position InsertSelectedBlock(song::CVelmoDoc& doc, song::Position track, std::int32_t start,
                                   std::int32_t length);

/// Deletes the selected blocks, links first, then the master track's selected events.
bool DeleteSelectedBlocks(song::CVelmoDoc& doc);

/// Divides every selected block that can be divided at `tick`.
bool DivideSelectedBlocks(song::CVelmoDoc& doc, std::int32_t tick);

/// Appends every selected block to the earliest selected block of its track, at its own start,
/// then deletes the appended ones.
bool ConnectSelectedBlocks(song::CVelmoDoc& doc);

} // namespace views
