#pragma once
// Where JACK MIDI output goes within a cycle, on the system clock the device core schedules in.
//
// A message is stamped with the time it is due at (now, or now plus its lead) on the system
// clock and written one period after that time, at its frame within the cycle. The server's own
// estimate of its frame time (a filter of the cycles' start times) wanders on a loaded machine
// by many frames, for hundreds of cycles after one late cycle; the cycle's own first frame and
// the time its callback woke are exact, and a callback can only wake late, never early. The
// earliest wake-up among the recent cycles, moved on by the frames since, therefore stands for
// the time the cycle began, and a late wake-up does not move it.

#include "platform/com/WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace midi {

/// 100-ns units on the system clock (sys::MonotonicUnits), cut to 32 bits: the stamp of a
/// message in an output ring. Two stamps less than 214 s apart compare by their difference.
inline DWORD StampOf(std::int64_t units) { return static_cast<DWORD>(units); }

/// The frame within a cycle of `frames` frames that began at `cycleStartUnits` at which a
/// message stamped `dueStamp` leaves, one period after its due time, at `rate` frames a
/// second, to the nearest frame: negative when that frame came before this cycle (the
/// message is late), `frames` or more when it falls in a later cycle.
std::int64_t FrameInCycle(DWORD dueStamp, std::int64_t cycleStartUnits, std::uint32_t frames, std::uint32_t rate);

/// The time each cycle began, from the recent cycles' wake-ups. [process thread] Allocates nothing.
class CycleClock {
 public:
  /// Counts the cycle at `position` (the frames since the first cycle, as audio::CycleCounter
  /// counts them) whose callback woke at `wokeUnits`; returns when it began, in 100-ns units.
  /// A cycle that does not follow the one before (the server missed cycles, or this is the
  /// first) starts the count again: the server may have moved its cycles in time. So do
  /// kSlipCycles cycles in a row that each woke more than a quarter of their period after the
  /// time the cycles before say they began: a server that stalls may go on with its next
  /// frames that much later, without missing one.
  std::int64_t Next(std::int64_t position, std::uint32_t frames, std::int64_t wokeUnits, std::uint32_t rate);

  /// Forgets the cycles counted so far: the server reported an xrun, after which it may run its
  /// cycles at other times.
  void Restart() { m_held = 0; }

 private:
  struct Cycle {
    std::int64_t position;
    std::int64_t wokeUnits;
  };
  /// The earliest time the cycles held say the cycle at `position` began.
  std::int64_t Earliest(std::int64_t position, std::uint32_t rate) const;

  // About a third of a second at 256 frames and 48 kHz: long enough that one cycle in it woke
  // on time, short enough that a sound card's clock, some tens of parts per million off the
  // system clock, moves the earliest wake-up by less than a frame.
  static constexpr std::size_t kCycles = 64;
  // Eight cycles in a row each a quarter period late do not come of a loaded machine's late
  // wake-ups (its callbacks wake late by much less, or not all in a row): the cycles moved.
  static constexpr std::size_t kSlipCycles = 8;
  std::array<Cycle, kCycles> m_cycles{};
  std::size_t m_held = 0;            // cycles in m_cycles, up to kCycles, the newest at m_newest
  std::size_t m_newest = 0;
  std::size_t m_lateInARow = 0;      // the last cycles that each woke a quarter period late
  std::int64_t m_nextPosition = -1;  // where a cycle that follows the last one starts
};

} // namespace midi
