/*
 * Computes the next zoom value and the button changes that go with it, keeping no state between
 * calls. A button is enabled when a step leaves its limit and disabled when a step reaches it.
 */
#include "views/model/ZoomLadder.h"

namespace views {

ZoomStep<std::uint16_t> StepZoomX(std::uint16_t value, bool grow) {
  if (grow) {
    if (value >= kMaxZoomX) return {kMaxZoomX, kNoControl, kZoomXGrowControl};
    // The thresholds lie one below those for shrinking, so that steps retrace each other: 12 grows
    // by 4 to 16 and 16 shrinks by 4 to 12.
    const std::uint16_t step = value <= 3 ? 1 : value <= 11 ? 2 : value <= 31 ? 4 : 16;
    ZoomStep<std::uint16_t> r{static_cast<std::uint16_t>(value + step)};
    if (r.value >= kMaxZoomX) r.disable = kZoomXGrowControl;
    if (r.value <= 2) r.enable = kZoomXShrinkControl;
    return r;
  }
  if (value <= 1) return {1, kNoControl, kZoomXShrinkControl};
  const std::uint16_t step = value <= 4 ? 1 : value <= 12 ? 2 : value <= 32 ? 4 : 16;
  ZoomStep<std::uint16_t> r{static_cast<std::uint16_t>(value - step)};
  if (r.value < 2) r.disable = kZoomXShrinkControl;
  // One step down from 512 gives 496, where growing is possible again.
  if (r.value >= kMaxZoomX - 16) r.enable = kZoomXGrowControl;
  return r;
}

ZoomStep<std::uint8_t> StepZoomY(std::uint8_t value, bool grow) {
  if (grow) {
    // At the limit the value comes back with no button change, unlike the horizontal step, which
    // names the button to disable again.
    if (value >= kMaxZoomY) return {value};
    ZoomStep<std::uint8_t> r{static_cast<std::uint8_t>(value + 1)};
    if (r.value == kMaxZoomY) r.disable = kZoomYGrowControl;
    if (r.value == 2) r.enable = kZoomYShrinkControl;
    return r;
  }
  if (value <= 1) return {value};
  ZoomStep<std::uint8_t> r{static_cast<std::uint8_t>(value - 1)};
  if (r.value == 1) r.disable = kZoomYShrinkControl;
  if (r.value == kMaxZoomY - 1) r.enable = kZoomYGrowControl;
  return r;
}

} // namespace views
