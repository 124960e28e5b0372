#pragma once
// Erasing a tick range on a track while recording replaces or punches it: blocks crossing a
// cut are divided there (an audio block's parts go on playing the same samples), blocks inside
// the range are deleted. Runs inside the recording's undo step. [UI thread]

#include "song/CVelmoDoc.h"

#include <cstdint>

namespace transport {

/// Erases [from, to) on `track`; with `markedOnly` only blocks whose parameter word is set
/// (the blocks a Replace recording silenced) are touched. False when a block could not be
/// divided or deleted.
bool EraseTrackRange(song::CVelmoDoc& doc, song::Position track, std::int32_t from, std::int32_t to,
                     bool markedOnly);

/// Sets the parameter word of every block of `track` (1 silences it for playback, 0 clears).
void MarkTrackBlocks(song::CVelmoDoc& doc, song::Position track, std::uint32_t mark);

} // namespace transport
