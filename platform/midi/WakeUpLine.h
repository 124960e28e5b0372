#pragma once
// The line a JACK server's cycles keep against the system clock, drawn under the times their
// callbacks woke.
//
// A process callback wakes when its cycle begins or later, never before, and the cycles' first
// frames run at the server's own pace, which differs a little from the nominal rate (a sound
// card's crystal). The earliest wake-ups lie on the line the cycles began on; on a loaded
// machine even they wander by a fraction of a frame over seconds. The line's slope joins the
// earliest wake-up of each half of the span, half a span apart, so that the wander and the
// late wake-ups tilt it least, and it passes through the earliest wake-up of all at that
// slope, so that no wake-up lies below it.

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

/// The line under `wakeUps` (at least two, in order of strictly increasing frames). The
/// earliest wake-up of each half is the one earliest against a line of slope `unitsPerFrame`:
/// the pace known so far, or a first guess at it. Allocates nothing. [any thread]
FrameLine LineUnder(std::span<const WakeUp> wakeUps, double unitsPerFrame);

} // namespace midi
