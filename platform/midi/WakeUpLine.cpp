/*
 * Searches each half of the span for its lowest wake-up against the caller's slope, joins the two
 * for the measured slope, then searches the whole span again at that slope for the point the line
 * passes through.
 */
#include "platform/midi/WakeUpLine.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace midi {

namespace {

// The wake-up of `wakeUps` that lies lowest against a line of slope `unitsPerFrame`.
const WakeUp& Lowest(std::span<const WakeUp> wakeUps, double unitsPerFrame) {
  const WakeUp& first = wakeUps.front();
  const WakeUp* lowest = &first;
  double lowestUnits = INFINITY;
  for (const WakeUp& wakeUp : wakeUps) {
    // Both differences are taken in integers before the conversion to double, so large clock
    // values lose no precision.
    const double units = static_cast<double>(wakeUp.units - first.units) -
                         static_cast<double>(wakeUp.frame - first.frame) * unitsPerFrame;
    if (units < lowestUnits) {
      lowestUnits = units;
      lowest = &wakeUp;
    }
  }
  return *lowest;
}

} // namespace

FrameLine LineUnder(std::span<const WakeUp> wakeUps, double unitsPerFrame) {
  assert(wakeUps.size() >= 2);
  const std::size_t half = wakeUps.size() / 2;
  const WakeUp& before = Lowest(wakeUps.first(half), unitsPerFrame);
  const WakeUp& after = Lowest(wakeUps.subspan(half), unitsPerFrame);
  const double slope = static_cast<double>(after.units - before.units) / static_cast<double>(after.frame - before.frame);
  const WakeUp& through = Lowest(wakeUps, slope);
  return {through.frame, static_cast<double>(through.units), slope};
}

} // namespace midi
