#pragma once
// What a point of the "Trk" strip hits: a row to press or drag, or a row's bottom border to
// resize it.

#include <cstdint>

namespace views {

class TrackRows;

/// Drag kinds of the strips.
enum StripHit : std::int32_t { kStripNothing = 0, kStripMove = 1, kStripResize = 2 };

/// (visible row index << 16) + kind at y (row-area pixels): the border of a top-level row is its
/// last 5 pixels; the border of a folder's child reaches less than 5 pixels above and below its
/// bottom edge; 0 below the last row. [UI thread]
std::int32_t StripHitTest(const TrackRows& rows, std::int32_t y);

inline std::int32_t StripHitRow(std::int32_t hit) { return hit >> 16; }
inline std::int32_t StripHitKind(std::int32_t hit) { return hit & 0xFFFF; }

} // namespace views
