#pragma once
// The audio region of a block: the wave event at the block's start whose clip the block plays.

#include "song/CVelmoDoc.h"

namespace views {

/// The first wave event at block time 0 that carries its wave record, in the block's own
/// events (a link block has none); null when there is none. [UI thread, song lock held]
song::Position FindWaveEvent(const song::CVelmoDoc& doc, song::Position track, song::Position block);

} // namespace views
