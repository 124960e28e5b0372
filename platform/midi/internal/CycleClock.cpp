/*
 * Turns wake-up times into cycle times, and due stamps into frames within a cycle. Next drives the
 * clock: it decides whether the cycles held still count, judges the new wake-up against them,
 * stores it, and lets MeasurePace update the pace before Earliest gives the start. Restart and the
 * resets in Next shrink only the count held, so old slots stay in the array unread.
 */
#include "platform/midi/internal/CycleClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace midi {

namespace {

constexpr double kUnitsPerSecond = 10'000'000;

// `units` to the nearest whole unit, halves up.
std::int64_t Nearest(double units) { return static_cast<std::int64_t>(std::floor(units + 0.5)); }

} // namespace

std::int64_t FrameInCycle(DWORD dueStamp, const CycleTime& cycle, std::uint32_t frames) {
  // The 32-bit difference is read as signed, so a stamp from just before the clock wraps still
  // counts as earlier. Due 26'666 units before the start at 208.33 units a frame gives -128, and
  // 256 more makes frame 128.
  const std::int32_t sinceStart = static_cast<std::int32_t>(dueStamp - StampOf(cycle.beganUnits));
  return std::int64_t{frames} + Nearest(sinceStart / cycle.unitsPerFrame);
}

// Needs at least one cycle held; with none, the infinite start value would reach the integer
// conversion.
std::int64_t CycleClock::Earliest(std::int64_t position) const {
  double began = INFINITY;
  const std::size_t newest = m_newest + kCycles;
  for (std::size_t i = newest + 1 - std::min(m_held, kPhaseCycles); i <= newest; ++i) {
    const WakeUp& cycle = m_cycles[i];
    began = std::min(began, static_cast<double>(cycle.units) + static_cast<double>(position - cycle.frame) * m_unitsPerFrame);
  }
  return Nearest(began);
}

void CycleClock::MeasurePace() {
  if (m_held < kFitCycles || m_held < m_paceSpan) return;
  const std::span<const WakeUp> held(&m_cycles[m_newest + kCycles + 1 - m_held], m_held);
  const FrameLine line = LineUnder(held, m_unitsPerFrame);
  // How far above the line the earliest wake-up of each third lies, at most: how much the
  // earliest wake-ups wander over the span.
  double wanderUnits = 0;
  for (std::size_t third = 0; third < 3; ++third) {
    double least = INFINITY;
    for (std::size_t i = third * m_held / 3; i < (third + 1) * m_held / 3; ++i)
      least = std::min(least, static_cast<double>(held[i].units) - line.UnitsAt(held[i].frame));
    wanderUnits = std::max(wanderUnits, least);
  }
  if (wanderUnits > kOnLineFrames * line.unitsPerFrame) return;
  const double spanFrames = static_cast<double>(held.back().frame - held.front().frame);
  if (m_paceSpan == 0 && m_held < kSettledCycles &&
      std::abs(line.unitsPerFrame - m_unitsPerFrame) * spanFrames <= kWanderFrames * line.unitsPerFrame)
    return;
  const double nominalUnitsPerFrame = kUnitsPerSecond / m_rate;
  const double wanderTiltUnits = std::clamp(kTiltPerWander * wanderUnits, kLeastTiltFrames * line.unitsPerFrame,
                                            kWanderFrames * line.unitsPerFrame);
  // A server 0.1 % fast drifts about 16 frames over 64 cycles of 256, beyond the 6-frame ceiling,
  // so its own pace is kept.
  m_unitsPerFrame = std::abs(line.unitsPerFrame - nominalUnitsPerFrame) * spanFrames <= wanderTiltUnits
                        ? nominalUnitsPerFrame
                        : line.unitsPerFrame;
  m_paceSpan = m_held;
}

CycleTime CycleClock::Next(std::int64_t position, std::uint32_t frames, std::int64_t wokeUnits, std::uint32_t rate) {
  if (rate != m_rate) {
    m_rate = rate;
    m_unitsPerFrame = kUnitsPerSecond / rate;
    m_paceSpan = 0;
    m_held = 0;
  }
  if (position != m_nextPosition) m_held = 0;
  m_nextPosition = position + frames;
  const double quarterPeriod = frames * m_unitsPerFrame / 4;
  // Judged before this wake-up is stored, since a cycle compared with itself could never be late.
  const bool late = m_held > 0 && static_cast<double>(wokeUnits - Earliest(position)) > quarterPeriod;
  m_lateInARow = late ? m_lateInARow + 1 : 0;
  if (m_lateInARow == kSlipCycles) {
    // The cycles from the first of the late ones on are the ones that tell.
    m_held = kSlipCycles - 1;
    m_lateInARow = 0;
  }
  m_newest = (m_newest + 1) % kCycles;
  m_cycles[m_newest] = m_cycles[m_newest + kCycles] = {position, wokeUnits};
  m_held = std::min(m_held + 1, kCycles);
  MeasurePace();
  return {Earliest(position), m_unitsPerFrame};
}

} // namespace midi
