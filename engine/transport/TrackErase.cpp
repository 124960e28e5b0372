/*
 * Clears a tick range on one track by first dividing the blocks that cross either end, then
 * deleting those that lie wholly inside. The mute word that MarkTrackBlocks sets is what a
 * marked-only erase later selects blocks by.
 */
#include "engine/transport/TrackErase.h"

#include "song/CSongLock.h"
#include "song/CTrack.h"

#include <vector>

namespace transport {
namespace {

using song::Position;

/// The block's last tick: its end, or for an audio block the end of its samples when later.
std::int32_t BlockEnd(const song::CVelmoDoc& doc, const song::CBlock& block) {
  std::int32_t end = block.Info().end;
  for (Position e = block.Events().GetHeadPosition(); e; e = e->next) {
    if (const song::SongWaveRecord* wave = block.Events().GetAt(e)->Wave()) {
      // A clip's length is in reference time, so its end in ticks depends on the tempo: the start
      // is converted to time, the length added and the sum converted back.
      const std::int64_t start = doc.TickToRefTime(block.Info().start + block.Events().GetAt(e)->Data().time);
      end = std::max(end, doc.RefTimeToTick(start + wave->clipEnd - wave->clipStart));
    }
  }
  return end;
}

} // namespace

bool EraseTrackRange(song::CVelmoDoc& doc, Position track, std::int32_t from, std::int32_t to, bool markedOnly) {
  song::CTrack* t = track ? doc.GetTrack(track) : nullptr;
  if (!t || from >= to) return true;
  const auto eligible = [&](const song::CBlock& b) { return !b.IsLink() && (!markedOnly || b.Info().mute != 0); };
  bool ok = true;
  // For a block 0 to 1920 and the range 480 to 960, the first cut leaves 480 to 1920, the second
  // splits that at 960, and the middle part is deleted.
  for (const std::int32_t cut : {from, to}) {
    for (Position b = t->Blocks().GetHeadPosition(); b; b = b->next) {
      const song::CBlock& block = *t->Blocks().GetAt(b);
      if (eligible(block) && block.Info().start < cut && BlockEnd(doc, block) > cut && doc.CanDivideBlock(block, cut)) {
        ok = doc.DivideBlock(track, b, cut) && ok;
        break;  // one block crosses a cut at most once; the list changed
      }
    }
  }
  // Positions are gathered before deleting, since the walk reads b->next and must not step from a
  // deleted block.
  std::vector<Position> inside;
  for (Position b = t->Blocks().GetHeadPosition(); b; b = b->next) {
    const song::CBlock& block = *t->Blocks().GetAt(b);
    if (eligible(block) && block.Info().start >= from && BlockEnd(doc, block) <= to) inside.push_back(b);
  }
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  // DeleteBlock stands before ok, so one failure does not keep the remaining blocks from being
  // deleted.
  for (Position b : inside) ok = doc.DeleteBlock(track, b) && ok;
  return ok;
}

void MarkTrackBlocks(song::CVelmoDoc& doc, Position track, std::uint32_t mark) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  song::CTrack* t = doc.GetTrack(track);
  if (!t) return;
  for (Position b = t->Blocks().GetHeadPosition(); b; b = b->next) doc.SetBlockMute(track, b, mark);
}

} // namespace transport
