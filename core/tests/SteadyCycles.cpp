#include "core/tests/SteadyCycles.h"

#include "platform/midi/WakeUpLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace core::testing {

jack_nframes_t CycleLine::FrameAt(std::int64_t at) const {
  return frame + static_cast<jack_nframes_t>(std::llround((static_cast<double>(at) - units) / unitsPerFrame));
}

std::optional<CycleLine> LineKept(std::span<const ProbeCycle> cycles, std::int64_t steadyFrames, std::size_t steadyCycles) {
  if (cycles.size() < std::max<std::size_t>(steadyCycles, 2)) return std::nullopt;
  // JACK's frame time wraps at 32 bits; counted from the first cycle, it does not within a run.
  std::vector<midi::WakeUp> wakeUps;
  for (const ProbeCycle& cycle : cycles)
    wakeUps.push_back({static_cast<std::int32_t>(cycle.frame - cycles.front().frame), cycle.wokeUnits});
  // A first guess at the pace: from the first wake-up to the last, whose lateness, spread over
  // a run of a second or more, tilts it by a fraction of a percent at most.
  const double endToEnd = static_cast<double>(wakeUps.back().units - wakeUps.front().units) /
                          static_cast<double>(wakeUps.back().frame - wakeUps.front().frame);
  const midi::FrameLine line = midi::LineUnder(wakeUps, endToEnd);
  const double steadyUnits = static_cast<double>(steadyFrames) * line.unitsPerFrame;
  std::size_t lateInARow = 0;
  for (const midi::WakeUp& wakeUp : wakeUps) {
    lateInARow = static_cast<double>(wakeUp.units) - line.UnitsAt(wakeUp.frame) > steadyUnits ? lateInARow + 1 : 0;
    if (lateInARow == steadyCycles) return std::nullopt;
  }
  return CycleLine{cycles.front().frame + static_cast<jack_nframes_t>(line.frame), line.units, line.unitsPerFrame};
}

} // namespace core::testing
