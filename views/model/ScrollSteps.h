#pragma once
// The scroll-bar steps of the song window. Its bars count in units of 20 pixels: position p
// stands for a pane origin of p x 20 pixels. Codes are the scroll-bar codes: 0 line up/left,
// 1 line down/right, 2 page up/left, 3 page down/right, 4 thumb position, 5 thumb track.

#include <cstdint>

namespace views {

class CTimeLine;

struct ScrollStep {
  bool moved = false;           ///< false: the code does nothing here
  std::int32_t position = 0;    ///< the bar's new position
  std::int32_t deltaPixels = 0; ///< how far the panes scroll
};

/// The track view's horizontal step from bar position `position` (the thumb's position for the
/// thumb codes) with the pane's origin x; a page is client width / 20 units.
ScrollStep HorizontalScrollStep(std::int32_t code, std::int32_t position, std::int32_t clientWidth,
                                std::int32_t originX);
/// The vertical step; a page is (height - 20) / 20 units, or height / 20 for 20 pixels or less.
ScrollStep VerticalScrollStep(std::int32_t code, std::int32_t position, std::int32_t clientHeight,
                              std::int32_t originY);

/// The horizontal scroll range in units for a song ending at `songEndTick` (an empty song,
/// end 0, counts as 100 measures of 3840 ticks) at the time line's zoom.
std::int32_t HorizontalRangeUnits(std::int32_t songEndTick, const CTimeLine& timeLine);

/// The bar position that follows a pane origin: origin / 20, plus 1 when the origin is not 0.
std::int32_t PositionForOrigin(std::int32_t origin);

/// The scroll directions of a drag near a pane's edges (bit 0 left, 1 right, 2 up, 3 down) as
/// pixel steps; left wins over right and up over down.
struct AutoScrollStep {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
};
AutoScrollStep AutoScrollPixels(std::uint32_t directions);

} // namespace views
