#pragma once
// The grid that evenly spaced events keep at a JACK server's pace: the dummy driver's frame
// clock keeps its own pace against the system clock that drives the core (on a busy machine
// its periods come late), so events due at even times on the system clock arrive on a grid
// whose spacing in frames differs a little from the nominal one.

#include <cstdint>
#include <vector>

namespace core::testing {

struct FrameGrid {
  double spacing = 0;             ///< frames from one event to the next (FitFrameLine: per unit of `at`)
  std::vector<double> offGrid;    ///< each event's frames off the grid (before it: negative)
};

/// The straight line that `frames` (event i at frames[i]) keep. At least two events.
FrameGrid FitFrameGrid(const std::vector<std::int64_t>& frames);

/// The straight line that `frames` keep against the times `at` (event i due at at[i] and
/// arrived at frames[i]): the median of the slopes between every two events and the median
/// start, so that a few events far off (a note the timer handed over late) do not move the
/// line the others keep, as they would a least-squares line. At least two events at different
/// times.
FrameGrid FitFrameLine(const std::vector<double>& at, const std::vector<std::int64_t>& frames);

} // namespace core::testing
