#include "views/model/WaveRegion.h"

namespace views {

song::Position FindWaveEvent(const song::CVelmoDoc& doc, song::Position track, song::Position block) {
  const song::CBlock* b = doc.GetBlock(track, block);
  if (!b || b->Info().kind != song::kBlockKindNormal) return nullptr;
  const auto& events = b->Events();
  for (song::Position e = events.GetHeadPosition(); e; e = events.Next(e)) {
    const song::CSongEvent& event = *events.GetAt(e);
    if (event.Data().type == MPWAVE && event.Data().time == 0 && event.Wave()) return e;
  }
  return nullptr;
}

} // namespace views
