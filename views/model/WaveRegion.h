#pragma once
// The audio region of a block: the wave event at the block's start whose clip the block plays.

#include "song/CVelmoDoc.h"

namespace views {

/// The first wave event at block time 0 that carries its wave record, in the block's own
/// events (a link block has none); null when there is none. [UI thread, song lock held]
song::Position FindWaveEvent(const song::CVelmoDoc& doc, song::Position track, song::Position block);

/// Where a block's sound lies on the time line.
struct AudioExtent {
  song::Position event = nullptr;  ///< the wave event
  std::int32_t endTick = 0;        ///< where the clip ends when the block starts at its tick
  song::SongWaveRecord region{};   ///< the file and the clip in reference time
};

/// The audio extent of the block when it starts at `startTick`: the clip's length in reference
/// time laid from the start through the tempo map. False for a block without a wave event.
/// [UI thread, song lock held]
bool FindEventAt(const song::CVelmoDoc& doc, song::Position track, song::Position block,
                 std::int32_t startTick, AudioExtent& extent);

} // namespace views
