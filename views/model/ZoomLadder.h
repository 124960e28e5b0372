#pragma once
// The zoom steps of the track view. Horizontal zoom is the block pane's ticks per pixel (1 to
// 512, on a ladder 1, 2, 3, 4, 6, 8, 10, 12, 16, 20, ... 32, 48, 64, ... 496, 512); vertical
// zoom is the row zoom (1 to 25). Each step also says which of the frame's zoom buttons to
// enable or disable.

#include <cstdint>

namespace views {

/// The frame's zoom buttons on the song window's scroll bars.
enum ZoomControl : std::int32_t {
  kNoControl = 0,
  kZoomXGrowControl = 102,
  kZoomXShrinkControl = 103,
  kZoomYGrowControl = 104,
  kZoomYShrinkControl = 105,
};

inline constexpr std::uint16_t kMaxZoomX = 512;
inline constexpr std::uint8_t kMaxZoomY = 25;

template <class T>
struct ZoomStep {
  T value;
  ZoomControl enable = kNoControl;
  ZoomControl disable = kNoControl;
};

/// One horizontal step; `grow` makes the value larger. [any thread]
ZoomStep<std::uint16_t> StepZoomX(std::uint16_t value, bool grow);
/// One vertical step. [any thread]
ZoomStep<std::uint8_t> StepZoomY(std::uint8_t value, bool grow);

} // namespace views
