/*
 * Measures how much of each block's duration its processing takes, and how many counter ticks make
 * a millisecond. Prepare sets the block length and rate that the divisions rely on, then Start
 * sets the reference times, and AfterBlock calls Recalibrate before AddLoad so that a load uses
 * the newest scale.
 */
#include "core/audio/CoreBlockTiming.h"

namespace core::audio {

void CoreBlockTiming::Prepare(std::uint32_t blockFrames, std::uint32_t rate, DWORD statisticsMs,
                              DWORD syncMs) {
  m_blockFrames = blockFrames;
  m_rate = rate;
  m_statisticsMs = statisticsMs;
  m_syncMs = syncMs;
  // With 1000000 ticks per ms, 512 frames at 44100 Hz give 11609977 ticks. The rate must not be 0.
  m_ticksPerBlock = static_cast<std::int64_t>(m_ticksPerMs) * blockFrames * 1000 / rate;
  m_lastLoad = m_peakLoad = 0;
  m_accumulated = 0;
}

void CoreBlockTiming::Start(DWORD nowMs, std::int64_t counter, bool updateAtFirstBlock) {
  m_lastCalibrationMs = nowMs;
  m_lastCalibrationCounter = counter;
  m_averageSince = counter;
  // Backdated by a whole interval, so the first block already meets the sync test; unsigned wrap
  // does no harm.
  m_lastSyncMs = updateAtFirstBlock ? nowMs - m_syncMs : nowMs;
}

void CoreBlockTiming::Recalibrate(DWORD nowMs, std::int64_t nowCounter) {
  const DWORD elapsed = nowMs - m_lastCalibrationMs;
  // The zero test protects the division when the interval is 0.
  if (elapsed < m_statisticsMs || elapsed == 0) return;
  m_ticksPerMs = static_cast<LONG>((nowCounter - m_lastCalibrationCounter) / elapsed);
  if (m_ticksPerMs <= 0) m_ticksPerMs = kNominalTicksPerMs;
  m_ticksPerBlock = static_cast<std::int64_t>(m_ticksPerMs) * m_blockFrames * 1000 / m_rate;
  m_lastCalibrationMs = nowMs;
  m_lastCalibrationCounter = nowCounter;
}

void CoreBlockTiming::AddLoad(std::int64_t ticks) {
  m_accumulated += ticks;
  m_lastLoad = m_ticksPerBlock > 0 ? static_cast<LONG>(ticks * 100 / m_ticksPerBlock) : 0;
  if (m_lastLoad > m_peakLoad) m_peakLoad = m_lastLoad;
}

LONG CoreBlockTiming::TakeAverageLoad(std::int64_t nowCounter) {
  const std::int64_t elapsed = nowCounter - m_averageSince;
  const LONG average = elapsed > 0 ? static_cast<LONG>(m_accumulated * 100 / elapsed) : 0;
  m_accumulated = 0;
  m_peakLoad = 0;
  m_averageSince = nowCounter;
  return average;
}

} // namespace core::audio
