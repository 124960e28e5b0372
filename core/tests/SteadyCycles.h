#pragma once
// Whether a JACK server kept time while a test measured, from the cycles a probe client saw:
// the first frame of each and the time its callback woke on the system clock. A callback wakes
// late, never early, so the line under the wake-ups (platform/midi/WakeUpLine.h) gives the
// server's pace and phase against the system clock. A dummy server on a loaded machine may
// stall and go on with its frames later, without missing one and without reporting it in time,
// or run its frames at another pace for a while; a run in which it did says nothing of our
// output, and shows as a long run of cycles that each woke well after the line.

#include <jack/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace core::testing {

/// A cycle a probe client saw.
struct ProbeCycle {
  jack_nframes_t frame = 0;    ///< its first frame (JACK's frame time)
  jack_nframes_t frames = 0;   ///< its length
  std::int64_t wokeUnits = 0;  ///< when its callback woke, 100-ns units (sys::MonotonicUnits)
};

/// How a server's frames ran against the system clock while it kept time: `frame` ran at
/// `units`, and each frame on took `unitsPerFrame` (10^7 over its pace in frames a second).
struct CycleLine {
  jack_nframes_t frame = 0;
  double units = 0;
  double unitsPerFrame = 0;
  /// The frame that ran at `at` (100-ns units), to the nearest. [any thread]
  jack_nframes_t FrameAt(std::int64_t at) const;
};

/// The line `cycles` (in the order they ran) kept, drawn under their wake-ups at the pace they
/// ran at; nothing when their phase or pace moved meanwhile: `steadyCycles` cycles in a row
/// each woke more than `steadyFrames` frames' time after the line, or fewer than
/// `steadyCycles` ran. Cycles the server missed do not count against it when it ran the next
/// ones at their times.
std::optional<CycleLine> LineKept(std::span<const ProbeCycle> cycles, std::int64_t steadyFrames, std::size_t steadyCycles);

} // namespace core::testing
