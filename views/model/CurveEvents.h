#pragma once
// The events of a drawn controller curve: the block's controller (or pitch-bend) events of the
// range are replaced by the shape's values, one event where the value changes, every
// `interval` ticks, and one at the range's end. [UI thread, song lock held, step open]

#include "song/CVelmoDoc.h"
#include "views/model/CBlockPaneRefresh.h"
#include "views/model/CurveShapes.h"

#include <cstdint>

namespace views {

inline constexpr const char* kInsertEventStep = "Insert Event";
/// The display bits of a track that shows a controller or the pitch bend.
inline constexpr std::uint32_t kDisplayController = 0x100, kDisplayPitchBend = 0x800;
/// The value ranges of the two.
inline constexpr std::int32_t kControllerRange = 128, kPitchBendRange = 16384;

/// Replaces the events of the track's shown controller between ticks `from` and `to` (song
/// ticks) in the block with the curve, up to the block's end.
bool InsertCurveEvents(song::CVelmoDoc& doc, song::Position track, song::Position block,
                       std::int32_t from, std::int32_t to, const CCurveShape& shape,
                       const TrackDisplay& display, std::int32_t interval);

} // namespace views
