#pragma once
// Installing the tracks that a song file reader built: replacing the whole song, or merging
// the read master track and first track into the song's own (a song that a plug-in hands
// over) and appending the rest, named. The master track's first block is then repaired (a
// tempo and a meter at tick 0, one tempo per tick) and the maps rebuilt.

#include "player/HandedSongFlags.h"
#include "song/CTrack.h"
#include "song/CVelmoDoc.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace songfiles {

/// Merge flag bits of MergeOptions::flags: the bits a plug-in hands over with its song.
enum MergeFlag : std::uint32_t {
  kMergeDeleteAllFirst = kHandedSongDeleteAllFirst,  ///< delete every track of the song first, the master too
  kMergeMasterContent = kHandedSongMergeMaster,      ///< merge the read master track instead of replacing it
  kMergeMoveTempo = kHandedSongMoveTempo,            ///< with kMergeMasterContent: move its tempo events
  kMergeMoveLyricMarkers = kHandedSongMoveLyrics,    ///< with kMergeMoveTempo: move its lyric markers too
  kMergeReplaceSysEx = kHandedSongReplaceSysEx,      ///< replace track 1's system-exclusive events by the read ones
};

/// The plug-in's merge request, passed on unchanged by the import.
struct MergeOptions {
  std::uint32_t reserved = 0;
  std::uint32_t flags = 0;
  std::uint32_t tempoMask = 0;  ///< bit 0: the tempo move takes place
};

/// The options a plug-in packs into the word of its handed-song request: the merge flags in
/// bits 0-15, the tempo mask in bits 16-31 (a word of 0 asks for no options).
inline MergeOptions MergeOptionsFromWord(std::uint32_t word) {
  return {0, word & 0xFFFF, word >> kHandedSongTempoMaskShift};
}

/// Installs `tracks` (emptied on return) into `doc`. Without `merge` every old track goes,
/// the undo history is cleared and the read tracks make the song; with `merge` the options
/// decide (null options: the read tracks are appended after the song's own, the read master
/// track's blocks replace the song master's) and the undo history stays, unless the merge
/// deleted tracks, blocks or events of the song that its steps may name. False when an append fails (the document then
/// gets its default song) or the master track cannot be repaired. `handedMaster` (may be
/// null) is set to 1 when the song's master track took content from the read one; the
/// document's merged-master flag is set to the same (cleared by an install without merge).
/// [UI thread; takes the song lock exclusive]
bool InstallTracks(song::CVelmoDoc& doc, std::vector<std::unique_ptr<song::CTrack>>& tracks,
                   bool merge, const MergeOptions* options, std::int32_t* handedMaster = nullptr);

} // namespace songfiles
