#pragma once
// The song's selected blocks as the block commands walk them.

#include "song/CVelmoDoc.h"

#include <cstdint>
#include <vector>

namespace views {

/// Track kinds the block commands act on (bits of the track info's kind).
inline constexpr std::int32_t kMidiTracks = song::kTrackKindMidi;
inline constexpr std::int32_t kMidiAndAudioTracks = song::kTrackKindMidi | song::kTrackKindAudio;

struct SelectedBlock {
  song::Position track = nullptr;
  song::Position block = nullptr;
  std::int32_t start = 0;
};

/// The selected blocks whose track's kind shares a bit with `kindMask`, by start ascending
/// (equal starts by track order, then block order). [UI thread, song lock held]
std::vector<SelectedBlock> CollectSelectedBlocks(const song::CVelmoDoc& doc, std::int32_t kindMask);

/// Calls `f(block, info)` with each selected block of CollectSelectedBlocks and its info; false
/// as soon as an info cannot be read or `f` answers false. [UI thread, song lock held]
template <class F>
bool ForEachSelectedBlock(const song::CVelmoDoc& doc, std::int32_t kindMask, F f) {
  for (const SelectedBlock& b : CollectSelectedBlocks(doc, kindMask)) {
    song::SongBlockInfo info;
    if (!doc.GetBlockInfo(b.track, b.block, info) || !f(b, info)) return false;
  }
  return true;
}

} // namespace views
