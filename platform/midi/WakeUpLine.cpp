#include "platform/midi/WakeUpLine.h"

#include <cassert>
#include <cstddef>

namespace midi {

namespace {

// Twice the signed area of the triangle a, b, c: positive when c lies above the line from a
// through b (a left turn). Frames and units within a day of each other keep the products
// well inside 64 bits.
std::int64_t Turn(const WakeUp& a, const WakeUp& b, const WakeUp& c) {
  return (b.frame - a.frame) * (c.units - a.units) - (b.units - a.units) * (c.frame - a.frame);
}

} // namespace

FrameLine LineUnder(std::span<const WakeUp> wakeUps, std::span<std::uint32_t> hull) {
  assert(wakeUps.size() >= 2 && hull.size() >= wakeUps.size());
  // The lower hull, left to right: a wake-up that the next makes a right turn (or none) with
  // lies on or above the hull.
  std::size_t corners = 0;
  std::int64_t frameSum = 0;
  for (std::size_t i = 0; i < wakeUps.size(); ++i) {
    while (corners >= 2 && Turn(wakeUps[hull[corners - 2]], wakeUps[hull[corners - 1]], wakeUps[i]) <= 0) --corners;
    hull[corners++] = static_cast<std::uint32_t>(i);
    frameSum += wakeUps[i].frame - wakeUps[0].frame;
  }
  // The edge over the mean frame; where the mean falls on a corner, the edge after it.
  const double meanFrame = static_cast<double>(frameSum) / static_cast<double>(wakeUps.size());
  std::size_t edge = 0;
  while (edge + 2 < corners && static_cast<double>(wakeUps[hull[edge + 1]].frame - wakeUps[0].frame) <= meanFrame)
    ++edge;
  const WakeUp& from = wakeUps[hull[edge]];
  const WakeUp& to = wakeUps[hull[edge + 1]];
  return {from.frame, static_cast<double>(from.units),
          static_cast<double>(to.units - from.units) / static_cast<double>(to.frame - from.frame)};
}

} // namespace midi
