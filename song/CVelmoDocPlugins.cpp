// CVelmoDoc: the track index map that the plug-in host, the transport and the audio engine read.
#include "song/CVelmoDoc.h"

#include "song/PositionHandles.h"

namespace song {

void CVelmoDoc::BuildTrackIndexMap() {
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  auto map = std::make_unique<TrackIndexMap>();
  std::uint16_t index = 0;
  for (Position p = m_tracks.GetHeadPosition(); p; p = p->next)
    map->Add(PositionHandles::HandleOf(p), index++);
  map->Seal();
  m_trackIndexMap.Publish(std::move(map));
}

bool CVelmoDoc::FindTrackIndex(std::uint32_t trackId, std::int32_t& index) const {
  rt::Published<TrackIndexMap>::Reader map(m_trackIndexMap);
  map->Find(trackId, index);
  return true;
}

} // namespace song
