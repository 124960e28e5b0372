/*
 * Muting starts from all song blocks muted and then opens the selected ones and their tracks. The
 * returned list is the sole note of which tracks were muted before, so it must reach
 * RestoreAfterAudition; earlier block mutes are not noted and end up cleared.
 */
#include "views/model/AuditionMutes.h"

#include <algorithm>

namespace views {

namespace {

void SetAllBlocksMute(song::CVelmoDoc& doc, std::uint32_t mute) {
  const song::Position master = doc.GetFirstTrackPosition();
  for (song::Position t = master ? master->next : nullptr; t; t = t->next) {
    const song::CTrack* track = doc.GetTrack(t);
    for (song::Position b = track->Blocks().GetHeadPosition(); b; b = b->next)
      if (track->Blocks().GetAt(b)->Info().mute != mute) doc.SetBlockMute(t, b, mute);
  }
}

// False also when the track already has this mute, which keeps tracks that were playing before out
// of the list to restore.
bool SetTrackMute(song::CVelmoDoc& doc, song::Position track, std::int32_t mute) {
  song::SongTrackInfo info;
  if (!doc.GetTrackInfo(track, info) || info.mute == mute) return false;
  info.mute = mute;
  return doc.SetTrackInfo(track, info, false) != nullptr;
}

} // namespace

std::vector<song::Position> MuteForAudition(song::CVelmoDoc& doc) {
  SetAllBlocksMute(doc, 1);
  std::vector<song::Position> unmuted;
  for (const auto& [block, id] : doc.BlockSelection()) {
    doc.SetBlockMute(id.track, block, 0);
    if (std::find(unmuted.begin(), unmuted.end(), id.track) == unmuted.end() &&
        SetTrackMute(doc, id.track, 0))
      unmuted.push_back(id.track);
  }
  return unmuted;
}

void RestoreAfterAudition(song::CVelmoDoc& doc, const std::vector<song::Position>& tracks) {
  SetAllBlocksMute(doc, 0);
  for (const song::Position track : tracks) SetTrackMute(doc, track, 1);
}

} // namespace views
