/*
 * Turns client handles into list positions: the lookups resolve a handle first, then accept the
 * position only if the list being searched contains it.
 */
#include "pluginhost/access/SongItems.h"

#include "song/PositionHandles.h"

namespace pluginhost::access {

song::Position FindTrack(const song::CVelmoDoc& doc, DWORD id) {
  song::Position pos = song::PositionHandles::Resolve(id);
  // The cast is there to call Tracks() on a const document; the result serves only a membership
  // test.
  return const_cast<song::CVelmoDoc&>(doc).Tracks().Contains(pos) ? pos : nullptr;
}

song::Position FindBlock(song::CVelmoDoc& doc, song::Position track, DWORD id) {
  song::Position pos = song::PositionHandles::Resolve(id);
  return track && doc.GetTrack(track)->Blocks().Contains(pos) ? pos : nullptr;
}

song::Position FindEvent(song::CVelmoDoc& doc, song::Position track, song::Position block,
                         DWORD id) {
  // Without both a track and a block there is no event list to search, so any id gives null.
  const song::CBlock* events = track && block ? doc.ResolveEventBlock(track, block) : nullptr;
  song::Position pos = song::PositionHandles::Resolve(id);
  return events && events->Events().Contains(pos) ? pos : nullptr;
}

DWORD HandleOf(song::Position pos) { return song::PositionHandles::HandleOf(pos); }

} // namespace pluginhost::access
