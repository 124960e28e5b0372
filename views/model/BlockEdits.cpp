/*
 * Finds the block under a tick and carries out the edits on the selected blocks. The hit test also
 * changes the selection, which the later edits then work on. Those edits first copy the selection
 * into a list, because they change the song while walking it, and stop with false at the first
 * change the document refuses.
 */
#include "views/model/BlockEdits.h"

#include "views/model/SelectedBlocks.h"
#include "views/model/WaveRegion.h"

#include <algorithm>
#include <set>
#include <vector>

namespace views {

std::int32_t PaneBlockEnd(const song::CVelmoDoc& doc, song::Position track, song::Position block,
                          const song::SongBlockInfo& info) {
  AudioExtent extent;
  // An imported wave's record holds no clip range (0 to 0: the whole file); its block was made
  // as long as the file.
  const bool clipped = FindEventAt(doc, track, block, info.start, extent) && extent.region.clipEnd > extent.region.clipStart;
  return clipped ? extent.endTick : info.end;
}

std::optional<BlockHit> HitTestBlocks(song::CVelmoDoc& doc, song::Position track, std::int32_t tick,
                                      std::int32_t edgeTicks, bool addToSelection) {
  const song::CTrack* t = doc.GetTrack(track);
  if (!t) return std::nullopt;
  const auto contains = [&](song::Position block, song::SongBlockInfo& info, std::int32_t& end) {
    if (!doc.GetBlockInfo(track, block, info)) return false;
    end = PaneBlockEnd(doc, track, block, info);
    return info.start <= tick && tick <= end;
  };
  song::Position hit = nullptr;
  song::SongBlockInfo info;
  std::int32_t end = 0;
  for (song::Position b = t->Blocks().GetTailPosition(); b; b = b->prev) {
    if (!contains(b, info, end)) continue;
    hit = b;
    // An earlier selected block under the tick takes the hit from an unselected later one.
    for (song::Position e = b->prev; e && !doc.IsBlockSelected(hit); e = e->prev) {
      song::SongBlockInfo earlier;
      std::int32_t earlierEnd = 0;
      // A block that does not contain the tick ends the search, even if a selected one before it
      // does. With A selected at 0 to 1920 and B unselected right after it at 960 to 2880, tick
      // 1000 meets B first and then goes to A.
      if (!contains(e, earlier, earlierEnd)) break;
      if (doc.IsBlockSelected(e)) {
        hit = e;
        info = earlier;
        end = earlierEnd;
      }
    }
    break;
  }
  if (!hit) return std::nullopt;
  BlockHit result{track, hit, 0, info.start, end - info.start};
  if (!doc.IsBlockSelected(hit)) {
    if (!addToSelection) doc.ClearBlockSelection();
    doc.SelectBlock(track, hit);
    // The edge or body bit is added below, so a newly selected block hit in its middle gives
    // 0x10010.
    result.zone = kZoneJustSelected;
  }
  // The left edge wins in a block too short for both: from 0 to 100 with 60 edge ticks, tick 50
  // lies within reach of either end and counts as left.
  if (tick < info.start + edgeTicks) result.zone |= kZoneLeftEdge;
  else if (end < tick + edgeTicks) result.zone |= kZoneRightEdge;
  else result.zone |= kZoneBody;
  return result;
}

void SelectClickedBlock(song::CVelmoDoc& doc, const BlockHit& hit, bool remove) {
  if (remove) {
    doc.DeselectBlock(hit.block);
    return;
  }
  doc.ClearBlockSelection();
  doc.SelectBlock(hit.track, hit.block);
}

namespace {

// A copy, so that callers can deselect or delete the events without disturbing the selection they
// would otherwise be walking.
std::vector<song::CPosObj> SelectedMasterEvents(const song::CVelmoDoc& doc) {
  std::vector<song::CPosObj> events;
  for (const auto& [event, id] : doc.EventSelection())
    if (id.track == doc.GetFirstTrackPosition()) events.push_back(id);
  return events;
}

} // namespace

void ClearMasterEventSelection(song::CVelmoDoc& doc) {
  for (const song::CPosObj& e : SelectedMasterEvents(doc)) doc.DeselectEvent(e.event);
}

void DeselectAllBlocksAndEvents(song::CVelmoDoc& doc) {
  doc.ClearBlockSelection();
  doc.ClearEventSelection();
}

song::Position InsertSelectedBlock(song::CVelmoDoc& doc, song::Position track, std::int32_t start,
                                   std::int32_t length) {
  song::SongBlockInfo info;
  // The end is taken from the clamped start, so the length holds: -100 with a length of 960 gives
  // 0 to 960.
  info.start = std::max(start, 0);
  info.end = info.start + length;
  const song::Position block = doc.InsertBlock(track, info, true, 0);
  if (block) doc.SelectBlock(track, block);
  return block;
}

bool DeleteSelectedBlocks(song::CVelmoDoc& doc) {
  std::vector<SelectedBlock> blocks = CollectSelectedBlocks(doc, kMidiAndAudioTracks);
  // Links go first, so no deleted target leaves a link to nothing behind in the list.
  std::stable_partition(blocks.begin(), blocks.end(), [&](const SelectedBlock& b) {
    const song::CBlock* block = doc.GetBlock(b.track, b.block);
    return block && block->IsLink();
  });
  // A block that is already gone when its turn comes counts as done, not as a failure.
  for (const SelectedBlock& b : blocks)
    if (doc.GetBlock(b.track, b.block) && !doc.DeleteBlock(b.track, b.block)) return false;
  for (const song::CPosObj& e : SelectedMasterEvents(doc))
    if (!doc.DeleteEvent(e.track, e.block, e.event, false)) return false;
  return true;
}

bool DivideSelectedBlocks(song::CVelmoDoc& doc, std::int32_t tick) {
  for (const SelectedBlock& b : CollectSelectedBlocks(doc, kMidiAndAudioTracks)) {
    const song::CBlock* block = doc.GetBlock(b.track, b.block);
    // Blocks that cannot be divided at the tick are left whole without failing the edit. The
    // halves made here are not visited, as the list was gathered before.
    if (block && doc.CanDivideBlock(*block, tick) && !doc.DivideBlock(b.track, b.block, tick))
      return false;
  }
  return true;
}

// Works in two passes, appending first and deleting afterwards, so the positions in the list stay
// valid while blocks are compared. With A and B on one track and C on another, A takes in B, B is
// then skipped as a receiver, C finds no partner, and at the end B alone is deleted.
bool ConnectSelectedBlocks(song::CVelmoDoc& doc) {
  const std::vector<SelectedBlock> blocks = CollectSelectedBlocks(doc, kMidiAndAudioTracks);
  std::set<song::Position> appended;
  for (std::size_t a = 0; a < blocks.size(); ++a) {
    if (appended.count(blocks[a].block)) continue;
    for (std::size_t b = a + 1; b < blocks.size(); ++b) {
      if (blocks[b].track != blocks[a].track || appended.count(blocks[b].block)) continue;
      if (!doc.ConnectBlocks(blocks[b].track, blocks[b].block, blocks[a].track, blocks[a].block,
                             blocks[b].start))
        return false;
      appended.insert(blocks[b].block);
    }
  }
  for (const SelectedBlock& b : blocks)
    if (appended.count(b.block) && !doc.DeleteBlock(b.track, b.block)) return false;
  return true;
}

} // namespace views
