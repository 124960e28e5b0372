#pragma once
// Where JACK MIDI output goes within a cycle, on the system clock the device core schedules in.
//
// A message is stamped with the time it is due at (now, or now plus its lead) on the system
// clock and written one period after that time, at its frame within the cycle. The server's own
// estimate of its frame time (a filter of the cycles' start times) wanders on a loaded machine
// by many frames, for hundreds of cycles after one late cycle; the cycle's own first frame and
// the time its callback woke are exact, and a callback can only wake late, never early. The
// recent cycles' wake-ups therefore tell when each cycle began: the line under them
// (platform/midi/WakeUpLine.h) gives the server's pace against the system clock, and the
// earliest wake-up among the last of them, moved on by the frames since at that pace, the time
// the cycle began. A late wake-up moves neither.

#include "platform/com/WinTypes.h"
#include "platform/midi/WakeUpLine.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace midi {

/// 100-ns units on the system clock (sys::MonotonicUnits), cut to 32 bits: the stamp of a
/// message in an output ring. Two stamps less than 214 s apart compare by their difference.
inline DWORD StampOf(std::int64_t units) { return static_cast<DWORD>(units); }

/// When a cycle began and how fast the server's frames run against the system clock.
struct CycleTime {
  std::int64_t beganUnits = 0;  ///< 100-ns units on the system clock
  double unitsPerFrame = 0;     ///< 100-ns units a frame: 10^7 over the server's pace in frames a second
};

/// The frame within a cycle of `frames` frames that began at `cycle` at which a message
/// stamped `dueStamp` leaves, one period after its due time, at the cycle's pace, to the
/// nearest frame: negative when that frame came before this cycle (the message is late),
/// `frames` or more when it falls in a later cycle.
std::int64_t FrameInCycle(DWORD dueStamp, const CycleTime& cycle, std::uint32_t frames);

/// The time each cycle began and the server's pace, from the recent cycles' wake-ups.
/// [process thread] Allocates nothing and takes no lock.
class CycleClock {
 public:
  /// Counts the cycle at `position` (the frames since the first cycle, as audio::CycleCounter
  /// counts them) whose callback woke at `wokeUnits`, on a server of nominal `rate` frames a
  /// second; returns when it began and the server's pace. A cycle that does not follow the one
  /// before (the server missed cycles, or this is the first) starts the count again: the server
  /// may have moved its cycles in time. So do kSlipCycles cycles in a row that each woke more
  /// than a quarter of their period after the time the cycles before say they began: a server
  /// that stalls may go on with its next frames that much later, without missing one. The pace
  /// outlives a new count (moving its cycles does not change a server's pace) until the cycles
  /// counted since span as many as it was measured over; before any measure it is the nominal
  /// rate.
  CycleTime Next(std::int64_t position, std::uint32_t frames, std::int64_t wokeUnits, std::uint32_t rate);

  /// Forgets the cycles counted so far, not their pace: the server reported an xrun, after
  /// which it may run its cycles at other times.
  void Restart() { m_held = 0; }

 private:
  /// The earliest time the last kPhaseCycles cycles held say the cycle at `position` began,
  /// at the pace.
  std::int64_t Earliest(std::int64_t position) const;
  /// Takes the pace of the line under the cycles held when they span no fewer cycles than the
  /// pace known was measured over, some of them woke on the line in each third of them, and
  /// a pace was measured before, they span kSettledCycles, or the line differs from the
  /// nominal rate by more than the wake-ups' wander could tilt it. A line that differs from
  /// the nominal rate by no more than its own wake-ups' wander could tilt it gives the nominal
  /// rate (see kTiltPerWander).
  void MeasurePace();

  // The cycles whose earliest wake-up tells when a cycle began: about 1.4 s at 256 frames and
  // 48 kHz. On a loaded machine (a virtual one above all) every callback may wake a frame or
  // two late for most of a second, and the earliest wake-up of a shorter span follows them and
  // moves the times by as much. Carried over this span, a pace measured over kCycles moves a
  // cycle's time by at most half the wander that tilted it; the nominal rate, which a server
  // timed by the system clock keeps exactly, moves it by nothing. A slip of the cycles too
  // small to start the count again leaves it in that while.
  static constexpr std::size_t kPhaseCycles = 256;
  // The cycles the pace is measured over, about 2.7 s.
  static constexpr std::size_t kCycles = 2 * kPhaseCycles;
  // Fewer cycles than this, about 0.34 s, span too short a time to tell the pace from how late
  // the on-time ones woke.
  static constexpr std::size_t kFitCycles = 64;
  // From this span on, the line's pace is taken when it tells one. Over a shorter one the
  // earliest wake-ups of a loaded machine, which wander by up to about three frames over
  // seconds, tilt the line by up to kWanderFrames across its span: a first pace measured there
  // is taken only when it differs from the nominal rate by more than that, as a server far off
  // its nominal rate does (each longer span then refines it).
  static constexpr std::size_t kSettledCycles = kPhaseCycles;
  static constexpr double kWanderFrames = 6;
  // The earliest wake-ups of a loaded machine sit a frame or two late for a second and then on
  // time again: a line under 2.7 s of them, whose thirds' earliest wake-ups lie up to a frame
  // above it, is tilted by up to some twenty times that across its span. A line that differs
  // from the nominal rate by no more (kLeastTiltFrames at least, kWanderFrames at most) shows
  // no pace of the server's: the nominal rate is taken. A server off its nominal rate tilts the
  // line by more, and the on-time wake-ups of a machine that is not loaded leave it little
  // wander to hide in.
  static constexpr double kTiltPerWander = 20;
  static constexpr double kLeastTiltFrames = 0.25;
  // The line under cycles that moved by less than a quarter period joins wake-ups from either
  // side of the move and leaves the cycles of some third of the span well above it (its slope
  // is no pace), unlike a line at the server's pace, which some cycle in each third of the span
  // woke within a frame of on a loaded machine.
  static constexpr double kOnLineFrames = 1;
  // Eight cycles in a row each a quarter period late do not come of a loaded machine's late
  // wake-ups (its callbacks wake late by much less, or not all in a row): the cycles moved.
  static constexpr std::size_t kSlipCycles = 8;
  // Each cycle is kept at its slot and kCycles on, so that the cycles held are contiguous,
  // oldest first, ending at m_newest + kCycles.
  std::array<WakeUp, 2 * kCycles> m_cycles{};
  std::size_t m_held = 0;            // cycles held, up to kCycles
  std::size_t m_newest = 0;
  std::size_t m_lateInARow = 0;      // the last cycles that each woke a quarter period late
  std::int64_t m_nextPosition = -1;  // where a cycle that follows the last one starts
  std::uint32_t m_rate = 0;          // the nominal rate the pace belongs to
  double m_unitsPerFrame = 0;        // the pace
  std::size_t m_paceSpan = 0;        // the cycles it was measured over
};

} // namespace midi
