#include "platform/midi/internal/CycleClock.h"

#include <algorithm>
#include <cstdint>

namespace midi {

namespace {

constexpr std::int64_t kUnitsPerSecond = 10'000'000;

// `a` / `b` rounded to the nearest integer, halves up, for any sign of `a` (`b` > 0).
std::int64_t RoundedQuotient(std::int64_t a, std::int64_t b) {
  const std::int64_t twice = 2 * a + b;
  const std::int64_t q = twice / (2 * b);
  return twice % (2 * b) < 0 ? q - 1 : q;
}

} // namespace

std::int64_t FrameInCycle(DWORD dueStamp, std::int64_t cycleStartUnits, std::uint32_t frames, std::uint32_t rate) {
  const std::int64_t sinceStart = static_cast<std::int32_t>(dueStamp - StampOf(cycleStartUnits));
  return std::int64_t{frames} + RoundedQuotient(sinceStart * rate, kUnitsPerSecond);
}

std::int64_t CycleClock::Earliest(std::int64_t position, std::uint32_t rate) const {
  std::int64_t began = INT64_MAX;
  for (std::size_t back = 0; back < m_held; ++back) {
    const Cycle& cycle = m_cycles[(m_newest + kCycles - back) % kCycles];
    began = std::min(began, cycle.wokeUnits + (position - cycle.position) * kUnitsPerSecond / rate);
  }
  return began;
}

std::int64_t CycleClock::Next(std::int64_t position, std::uint32_t frames, std::int64_t wokeUnits, std::uint32_t rate) {
  if (position != m_nextPosition) m_held = 0;
  m_nextPosition = position + frames;
  const std::int64_t quarterPeriod = std::int64_t{frames} * kUnitsPerSecond / (4 * std::int64_t{rate});
  m_lateInARow = m_held > 0 && wokeUnits - Earliest(position, rate) > quarterPeriod ? m_lateInARow + 1 : 0;
  if (m_lateInARow == kSlipCycles) {
    // The cycles from the first of the late ones on are the ones that tell.
    m_held = kSlipCycles - 1;
    m_lateInARow = 0;
  }
  m_newest = (m_newest + 1) % kCycles;
  m_cycles[m_newest] = {position, wokeUnits};
  m_held = std::min(m_held + 1, kCycles);
  return Earliest(position, rate);
}

} // namespace midi
