#pragma once
// Placing dropped or pasted song data: whole blocks of a block transfer (moved, copied, linked
// or merged when they were dragged inside the pane, new blocks otherwise), and the events of an
// event transfer as a new block. The caller holds the write lock and the open step.
// [UI thread, song lock held]

#include "player/PlayerContract.h"
#include "song/CVelmoDoc.h"
#include "views/model/CBlockTransfer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace views {

/// Drop effects: copy, move, link, and the pane's own merge (Ctrl and Alt).
inline constexpr std::uint32_t kDropNone = 0, kDropCopy = 1, kDropMove = 2, kDropLink = 4,
                               kDropMerge = 7;

inline constexpr const char* kLinkBlockStep = "Link Block";
inline constexpr const char* kMergeBlockStep = "Merge Block";
inline constexpr const char* kCopyStep = "Copy";
inline constexpr const char* kDragDropBlockStep = "Drag&Drop Block";
inline constexpr const char* kDragDropEventStep = "Drag&Drop Event";
inline constexpr const char* kPasteStep = "Paste";
/// New blocks made of dropped events are this long.
inline constexpr std::int32_t kEventBlockTicks = 960;

/// Where a transferred block lands for a base at `tick` and `row`: its start (not before 0),
/// end and row. False when the stored offsets put it outside the song's range (foreign or
/// broken data).
bool PlaceClip(const song::CBlockClip& clip, std::int32_t tick, std::int32_t row, std::int32_t& start,
               std::int32_t& end, std::int32_t& clipRow);

/// The step of a drop of blocks; `fromHere` when the drag began in the same pane.
const char* BlockDropStepName(std::uint32_t effect, bool fromHere);

/// Where the blocks go: the transfer's base at `tick`, its first track at `row` (-1: the rows
/// they were copied from); `trackAtRow` answers a row's track (null: the block is skipped).
/// False, placing nothing, when a block lies outside the song's range.
/// With `fromHere` and no copy effect, the selected blocks (by start) are the sources that are
/// moved, linked or merged.
bool DropBlocks(song::CVelmoDoc& doc, const CBlockTransfer& transfer, std::int32_t tick,
                std::int32_t row, std::uint32_t effect, bool fromHere,
                const std::function<song::Position(std::int32_t)>& trackAtRow);

/// The events as one new block of 960 ticks at `tick` (at least 0) on the track of `index`
/// (the current track for 0, else the first track); events before 0 move so that the
/// earliest lies at the block's start.
bool DropEventsAsBlock(song::CVelmoDoc& doc, const std::vector<tagMPEVENT>& events,
                       std::int32_t tick, std::int32_t index);

} // namespace views
