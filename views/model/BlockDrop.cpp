/*
 * Turns transferred song data into edits of the song. DropBlocks takes the clips one by one:
 * PlaceClip works out ticks and row, the caller's function turns the row into a track, and then
 * either a selected block is linked, merged or moved, or a new block is filled with the clip's
 * events. DropEventsAsBlock puts loose events into a single new block and shares InsertEvents with
 * it.
 */
#include "views/model/BlockDrop.h"

#include "song/MPEventArchive.h"
#include "views/model/BlockEdits.h"
#include "views/model/CBlockCommands.h"
#include "views/model/SelectedBlocks.h"

#include <algorithm>
#include <limits>

namespace views {

namespace {

bool InsertEvents(song::CVelmoDoc& doc, song::Position track, song::Position block,
                  const std::vector<tagMPEVENT>& events, std::int64_t shift) {
  for (const tagMPEVENT& e : events) {
    const std::unique_ptr<song::CSongEvent> event =
        song::FromMPEvent(e, static_cast<std::int32_t>(e.rtTime + shift));
    if (!event || !doc.InsertEvent(track, block, event->Data(), false, 0)) return false;
  }
  return true;
}

/// The block of `track` that contains `tick`, null when none does.
song::Position BlockAt(const song::CVelmoDoc& doc, song::Position track, std::int32_t tick) {
  const song::CTrack* t = doc.GetTrack(track);
  for (song::Position b = t ? t->Blocks().GetHeadPosition() : nullptr; b; b = b->next) {
    const song::SongBlockInfo& info = t->Blocks().GetAt(b)->Info();
    // Both ends count as inside, so where one block ends on the tick at which the next starts, the
    // one earlier in the list is taken.
    if (info.start <= tick && tick <= info.end) return b;
  }
  return nullptr;
}

/// A link on `track` to `source`, or to its target when `source` is itself a link.
bool InsertLink(song::CVelmoDoc& doc, const SelectedBlock& source, song::Position track,
                song::SongBlockInfo info) {
  song::SongBlockInfo sourceInfo;
  if (!doc.GetBlockInfo(source.track, source.block, sourceInfo)) return false;
  // A link to a link would form a chain, so the new link takes over the target of the old one.
  const bool ofLink = sourceInfo.kind == song::kBlockKindLink;
  info.kind = song::kBlockKindLink;
  info.linkTrack = ofLink ? sourceInfo.linkTrack : source.track;
  info.linkBlock = ofLink ? sourceInfo.linkBlock : source.block;
  info.name = "*" + info.name;
  return doc.InsertBlock(track, info, true, 0) != nullptr;
}

} // namespace

bool PlaceClip(const song::CBlockClip& clip, std::int32_t tick, std::int32_t row, std::int32_t& start,
               std::int32_t& end, std::int32_t& clipRow) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Clamping moves the block but keeps its length: tick 960 with a relative start of -1920 and a
  // length of 3840 gives 0 to 3840. The sums are made in 64 bits so that the range check below
  // sees an overflow.
  const std::int64_t first = std::max<std::int64_t>(0, std::int64_t{tick} + clip.relativeStart);
  const std::int64_t last = first + clip.length;
  const std::int64_t r = std::int64_t{row} + clip.trackOffset;
  if (clip.length < 0 || last > kMax || r < 0 || r > kMax) return false;
  start = static_cast<std::int32_t>(first);
  end = static_cast<std::int32_t>(last);
  clipRow = static_cast<std::int32_t>(r);
  return true;
}

const char* BlockDropStepName(std::uint32_t effect, bool fromHere) {
  if (fromHere) {
    // Merge has to be tested first, since its value 7 contains the copy and link bits as well.
    if (effect == kDropMerge) return kMergeBlockStep;
    if (effect & kDropCopy) return kCopyStep;
    if (effect & kDropLink) return kLinkBlockStep;
    return kMoveBlockStep;
  }
  return effect ? kDragDropBlockStep : kPasteStep;
}

bool DropBlocks(song::CVelmoDoc& doc, const CBlockTransfer& transfer, std::int32_t tick,
                std::int32_t row, std::uint32_t effect, bool fromHere,
                const std::function<song::Position(std::int32_t)>& trackAtRow) {
  // Merge shares the copy bit but acts on the dragged blocks themselves.
  const bool ownSources = fromHere && (effect == kDropMerge || !(effect & kDropCopy));
  const std::vector<SelectedBlock> sources =
      ownSources ? CollectSelectedBlocks(doc, kMidiAndAudioTracks) : std::vector<SelectedBlock>{};
  // Sources and clips are paired by index, so a selection that no longer matches the transfer in
  // number is refused before anything is changed.
  if (ownSources && sources.size() != transfer.Clips().size()) return false;
  // Track indices count from 1 for the first song track and rows from 0: base index 3 gives row 2,
  // and an index of 0 or less gives row 0.
  if (row < 0) row = std::max(transfer.BaseTrackIndex(), 1) - 1;
  const std::vector<song::CBlockClip>& clips = transfer.Clips();
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const song::CBlockClip& clip = clips[i];
    song::SongBlockInfo info;
    std::int32_t clipRow = 0;
    if (!PlaceClip(clip, tick, row, info.start, info.end, clipRow)) return false;
    const song::Position track = trackAtRow(clipRow);
    // Skipping leaves the pairing by index intact, and a block being moved stays where it was.
    if (!track) continue;
    info.name = clip.name;
    info.colour = i < transfer.Colours().size() ? transfer.Colours()[i] : kDefaultBlockColour;
    if (ownSources) {
      const SelectedBlock& source = sources[i];
      // Stays true when a merge finds no block under the new start, so that clip is passed over
      // and the drop goes on.
      bool done = true;
      if (effect == kDropMerge) {
        // Only where a block of the target track lies under the new start.
        if (const song::Position into = BlockAt(doc, track, info.start))
          done = doc.ConnectBlocks(source.track, source.block, track, into, info.start);
      } else if (effect & kDropLink) {
        done = InsertLink(doc, source, track, info);
      } else {
        done = doc.MoveBlock(source.track, source.block, track, info.start) != nullptr;
      }
      if (!done) return false;
      continue;
    }
    const song::Position block = doc.InsertBlock(track, info, true, 0);
    if (!block || !InsertEvents(doc, track, block, clip.events.Events(), 0)) return false;
  }
  return true;
}

bool DropEventsAsBlock(song::CVelmoDoc& doc, const std::vector<tagMPEVENT>& events,
                       std::int32_t tick, std::int32_t index) {
  song::Position track = index > 0 ? doc.FindTrackPosition(index) : doc.CurrentTrack();
  if (!track || track == doc.GetFirstTrackPosition()) track = doc.FindTrackPosition(1);
  if (!track) return false;
  const song::Position block = InsertSelectedBlock(doc, track, tick, kEventBlockTicks);
  if (!block) return false;
  // InsertSelectedBlock has just selected the block; here the new block is to stay unselected.
  doc.DeselectBlock(block);
  // Starting both at 0 means that just times before 0 cause a shift: -240 and 480 become 0 and
  // 720, while 100 and 500 stay as they are. An empty list leaves an empty block.
  std::int64_t earliest = 0, latest = 0;
  for (const tagMPEVENT& e : events) {
    earliest = std::min<std::int64_t>(earliest, e.rtTime);
    latest = std::max<std::int64_t>(latest, e.rtTime);
  }
  // Times past the song's range come only from foreign or broken data.
  if (latest - earliest > std::numeric_limits<std::int32_t>::max() - std::int64_t{tick}) return false;
  return InsertEvents(doc, track, block, events, -earliest);
}

} // namespace views
