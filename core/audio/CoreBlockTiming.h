#pragma once
// The per-block figures of a stream: the time-stamp counter (monotonic ns) recalibrated
// against the system's ms clock every statistics interval, the block load in percent (the
// block's processing time over the block's duration) with its peak and average, and the
// pacing of the sample clock's observations by the sync interval.

#include "core/audio/CoreAudioClock.h"

#include <cstdint>

namespace core::audio {

/// One observation of the stream for the sample clock.
struct ClockObservation {
  std::uint32_t timeMs = 0;
  std::uint32_t position = 0;
};

class CoreBlockTiming {
 public:
  /// Counter ticks per ms of the monotonic ns counter before any measurement.
  static constexpr LONG kNominalTicksPerMs = 1000000;

  /// Sets the stream's block length, rate and intervals and clears the load figures.
  /// [UI thread, stream closed]
  void Prepare(std::uint32_t blockFrames, std::uint32_t rate, DWORD statisticsMs, DWORD syncMs);
  /// Notes the start of streaming; with `updateAtFirstBlock` the first block already makes a
  /// clock observation. [UI thread, under the streaming lock]
  void Start(DWORD nowMs, std::int64_t counter, bool updateAtFirstBlock);

  /// The per-block bookkeeping after the host call, under the streaming lock: recalibration,
  /// then (each sync interval) one clock observation from `observe` (a callable filling a
  /// ClockObservation and answering whether it made one), then the block's load.
  /// [streaming thread, allocation-free]
  template <class Observe>
  void AfterBlock(DWORD nowMs, std::int64_t startCounter, std::int64_t nowCounter,
                  CoreAudioClock& clock, Observe&& observe) {
    Recalibrate(nowMs, nowCounter);
    if (nowMs - m_lastSyncMs >= m_syncMs) {
      ClockObservation observation;
      if (observe(observation) && clock.Update(observation.timeMs, observation.position) == 1)
        m_lastSyncMs = nowMs;
    }
    AddLoad(nowCounter - startCounter);
  }

  /// Average load in percent since the previous call (processing over elapsed counter time);
  /// resets the average and the peak. [any thread, under the streaming lock]
  LONG TakeAverageLoad(std::int64_t nowCounter);

  LONG TicksPerMs() const { return m_ticksPerMs; }
  std::int64_t TicksPerBlock() const { return m_ticksPerBlock; }
  LONG LastLoad() const { return m_lastLoad; }
  LONG PeakLoad() const { return m_peakLoad; }
  /// The ticks per ms measured by a stream, kept for the next one. [UI thread]
  void SetTicksPerMs(LONG ticks) { m_ticksPerMs = ticks > 0 ? ticks : kNominalTicksPerMs; }

 private:
  void Recalibrate(DWORD nowMs, std::int64_t nowCounter);
  void AddLoad(std::int64_t ticks);

  std::uint32_t m_blockFrames = 512;
  std::uint32_t m_rate = 44100;
  DWORD m_statisticsMs = 100;
  DWORD m_syncMs = 50;
  LONG m_ticksPerMs = kNominalTicksPerMs;
  std::int64_t m_ticksPerBlock = 0;
  DWORD m_lastCalibrationMs = 0;
  std::int64_t m_lastCalibrationCounter = 0;
  DWORD m_lastSyncMs = 0;
  LONG m_lastLoad = 0;
  LONG m_peakLoad = 0;
  std::int64_t m_accumulated = 0;
  std::int64_t m_averageSince = 0;
};

} // namespace core::audio
