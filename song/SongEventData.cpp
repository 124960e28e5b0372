/*
 * Resets event records by assignment; a previous longData pointer is overwritten, not freed.
 */
#include "song/SongEventData.h"

namespace song {

void InitSongEvent(SongEventData& record) { record = SongEventData{}; }
} // namespace song
