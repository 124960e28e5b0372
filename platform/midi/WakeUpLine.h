#pragma once
// The line a JACK server's cycles keep against the system clock, drawn under the times their
// callbacks woke.
//
// A process callback wakes when its cycle begins or later, never before, and the cycles' first
// frames run at the server's own pace, which differs a little from the nominal rate (a sound
// card's crystal, a timer-driven server's period rounded to whole microseconds). Of the lines
// that no wake-up lies below (time against frames), the one closest to the wake-ups in sum
// passes through cycles that woke on time, and its slope is the server's pace: late wake-ups,
// however many and however late, do not move it while some cycles on either side of the
// middle of the span woke on time. That line is the edge of the wake-ups' lower convex hull
// above their mean frame (the sum of lateness is the line's distance below the wake-ups at
// their mean frame, times their count).

#include <cstdint>
#include <span>

namespace midi {

/// A cycle's first frame, counted from any frame, and the time its callback woke, in 100-ns
/// units on the system clock (sys::MonotonicUnits).
struct WakeUp {
  std::int64_t frame = 0;
  std::int64_t units = 0;
};

/// A line of the system clock's time against a server's frames.
struct FrameLine {
  std::int64_t frame = 0;    ///< a frame on the line
  double units = 0;          ///< when that frame ran, 100-ns units
  double unitsPerFrame = 0;  ///< the time a frame takes: 10^7 over the server's pace in frames a second

  /// When frame `at` ran, by the line, in 100-ns units.
  double UnitsAt(std::int64_t at) const { return units + static_cast<double>(at - frame) * unitsPerFrame; }
};

/// The line under `wakeUps` (at least two, in order of strictly increasing frames, spanning
/// less than a day) that lies closest to them in sum. `hull` is room for at least
/// wakeUps.size() indices, which the hull is built in. Allocates nothing. [any thread]
FrameLine LineUnder(std::span<const WakeUp> wakeUps, std::span<std::uint32_t> hull);

} // namespace midi
