#pragma once
// CTrackNamer: names a freshly imported track from the master track's instrument names (a
// channel prefix followed by an instrument name, for the first 16 tracks) or else from the
// General MIDI name of its first block's program change. Made for one installation.

#include "song/CTrack.h"
#include "song/files/CGmVoiceNames.h"

namespace songfiles {

class CTrackNamer {
 public:
  /// Sets `track`'s name when one is found; `master` may be null. `index` is the track's
  /// place in the song. [UI thread, song lock exclusive]
  void NameTrack(song::CTrack& track, const song::CTrack* master, std::int32_t index);

 private:
  CGmVoiceNames m_names;
};

} // namespace songfiles
