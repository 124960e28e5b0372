#pragma once
// Writing the tempo setting of a song into its master track: in scaled mode every set-tempo
// event of the master block is scaled; in fixed mode the block keeps one set-tempo event, at
// time 0, holding the fixed tempo. The song's tempo mode decides; mode 0 changes nothing.

namespace song {
class CVelmoDoc;
}

namespace app {

/// Rewrites the master block's tempo events under the song's write lock, as one undo step.
/// Nothing without a master track or block. [UI thread]
void WriteTempoToSong(song::CVelmoDoc& doc);

} // namespace app
