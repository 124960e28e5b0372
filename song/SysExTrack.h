#pragma once
// The one track whose system-exclusive messages play and are chased. The song loaders put
// every system-exclusive message of a file on the song's first track (number 1). A song that a
// plug-in hands over after the song's own master and 16 tracks, with its master merged into
// the song's, has its first track at number 17; while the master holds such content, that
// track's messages are the ones that play.

#include "song/SongInfo.h"

#include <cstdint>

namespace song {

inline constexpr std::int32_t kSongSysExTrack = 1;
inline constexpr std::int32_t kHandedSysExTrack = 17;

/// Whether the track of `info` (its number in the track list) is the system-exclusive track,
/// with `mergedMaster` the document's flag (`CVelmoDoc::MergedMaster`). A track's folder,
/// kind or any other setting does not matter. [any thread]
inline bool IsSysExTrack(const SongTrackInfo& info, bool mergedMaster) {
  return info.index == (mergedMaster ? kHandedSysExTrack : kSongSysExTrack);
}

} // namespace song
