/*
 * Finds the wave event that gives a block its sound and works out where that sound ends on the
 * time line. FindEventAt builds on FindWaveEvent.
 */
#include "views/model/WaveRegion.h"

namespace views {

song::Position FindWaveEvent(const song::CVelmoDoc& doc, song::Position track, song::Position block) {
  const song::CBlock* b = doc.GetBlock(track, block);
  if (!b || b->Info().kind != song::kBlockKindNormal) return nullptr;
  const auto& events = b->Events();
  // Events are in time order: only those at the block's start are looked at.
  for (song::Position e = events.GetHeadPosition(); e && events.GetAt(e)->Data().time <= 0;
       e = events.Next(e)) {
    const song::CSongEvent& event = *events.GetAt(e);
    if (event.Data().type == MPWAVE && event.Wave()) return e;
  }
  return nullptr;
}

bool FindEventAt(const song::CVelmoDoc& doc, song::Position track, song::Position block,
                 std::int32_t startTick, AudioExtent& extent) {
  // A found event proves that the block exists, so it is dereferenced below unchecked. On failure
  // `extent` stays untouched.
  const song::Position wave = FindWaveEvent(doc, track, block);
  if (!wave) return false;
  const song::SongWaveRecord& region = *doc.GetBlock(track, block)->Events().GetAt(wave)->Wave();
  extent.event = wave;
  extent.region = region;
  // The length is added in reference time because a tick's duration depends on the tempo. With the
  // start at reference time 1000 and a clip from 200 to 700, the end is the tick at 1500.
  extent.endTick =
      doc.RefTimeToTick(doc.TickToRefTime(startTick) + region.clipEnd - region.clipStart);
  return true;
}

} // namespace views
