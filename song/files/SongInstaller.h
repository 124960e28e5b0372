#pragma once
// Installing the tracks that a song file reader built: replacing the whole song, or merging
// the read master track and first track into the song's own (a song that a plug-in hands
// over) and appending the rest, named. The master track's first block is then repaired (a
// tempo and a meter at tick 0, one tempo per tick) and the maps rebuilt.

#include "song/CTrack.h"
#include "song/CVelmoDoc.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace songfiles {

/// Merge flag bits of MergeOptions::flags.
enum MergeFlag : std::uint32_t {
  kMergeDeleteAllFirst = 0x1,   ///< delete every track of the song first, the master too
  kMergeMasterContent = 0x2,    ///< merge the read master track instead of replacing it
  kMergeMoveTempo = 0x4,        ///< with kMergeMasterContent: move its tempo events
  kMergeMoveLyricMarkers = 0x8, ///< with kMergeMoveTempo: move its lyric markers too
  kMergeReplaceSysEx = 0x10,    ///< replace track 1's system-exclusive events by the read ones
};

/// The plug-in's merge request, passed on unchanged by the import.
struct MergeOptions {
  std::uint32_t reserved = 0;
  std::uint32_t flags = 0;
  std::uint32_t tempoMask = 0;  ///< bit 0: the tempo move takes place
};

/// Installs `tracks` (emptied on return) into `doc`. Without `merge` every old track goes,
/// the undo history is cleared and the read tracks make the song; with `merge` the options
/// decide (null options: the read tracks are appended after the song's own, the read master
/// track's blocks replace the song master's). False when an append fails (the document then
/// gets its default song) or the master track cannot be repaired. `handedMaster` (may be
/// null) is set to 1 when the song's master track took content from the read one.
/// [UI thread; takes the song lock exclusive]
bool InstallTracks(song::CVelmoDoc& doc, std::vector<std::unique_ptr<song::CTrack>>& tracks,
                   bool merge, const MergeOptions* options, std::int32_t* handedMaster = nullptr);

} // namespace songfiles
