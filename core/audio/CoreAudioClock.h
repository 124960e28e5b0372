#pragma once
// The sample clock: estimates the real rate of the audio hardware and its drift against the
// system clock from observations (system time in ms, frames played), so that the device
// core's timebase can follow the audio. The estimate is a least-squares-like fit over a
// window of the last 128 observation steps (the area under the frame curve), smoothed by 1/64
// per step once the window is full. 32-bit integer arithmetic with a 64-bit area sum, so the
// same observations always give the same figures.

#include "core/ICoreAudio.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace core::audio {

class CoreAudioClock {
 public:
  static constexpr int kWindow = 128;

  /// Prepares for a stream at `nominalRate` Hz: the history is allocated (once) and zeroed,
  /// the sums and the drift cleared, the measured rate set to the nominal one. False when the
  /// history cannot be allocated. [UI thread, stream closed]
  bool Init(std::uint32_t nominalRate);
  /// Releases the history. [UI thread, stream closed]
  void Free();
  /// Sets the base and reference time to `timeMs` (timeGetTime scale). [UI thread]
  void Start(std::uint32_t timeMs);
  /// One observation: `position` frames had played at `timeMs`. Returns 1 when the estimate
  /// changed (and signals the notify event), 0 when the observation was ignored (the same
  /// time again, or a time or position behind the last one). [the thread that processes
  /// blocks]
  int Update(std::uint32_t timeMs, std::uint32_t position);
  /// The system time at which frame `position` plays: reference time plus the frames since
  /// the reference position at the measured rate (the reference time alone while the rate is
  /// 0). [the thread that processes blocks]
  std::uint32_t SampleToTime(std::uint32_t position) const;
  /// {time of the last update, nominal rate, measured rate, drift in ms}. [any thread, under
  /// the streaming lock]
  CoreStreamPosition GetState() const;
  /// The event signalled after every accepted update (null: none). [any thread]
  void SetNotifyEvent(sys::HANDLE event) { m_event.store(event, std::memory_order_release); }

  /// Frames to ms at the nominal rate, without overflow for any 32-bit frame count.
  std::uint32_t FramesToMs(std::uint32_t frames) const;

 private:
  struct Step {
    std::uint32_t timeDelta;
    std::uint32_t frameDelta;
  };

  int Accept(std::uint32_t timeMs);

  std::unique_ptr<Step[]> m_history;
  std::uint32_t m_baseTime = 0;
  bool m_first = true;
  int m_count = 0;
  int m_index = 0;
  std::uint32_t m_timeSum = 0;
  std::uint32_t m_frameSum = 0;
  std::int64_t m_areaSum = 0;
  std::uint32_t m_wholeSecondMs = 0;
  std::uint32_t m_framesBeyond = 0;
  std::uint32_t m_windowStart = 0;
  std::uint32_t m_smoothedRate128 = 0;
  std::int32_t m_smoothedDrift128 = 0;
  std::uint32_t m_lastOffset = 0;
  std::uint32_t m_lastPosition = 0;
  std::uint32_t m_referencePosition = 0;
  std::uint32_t m_referenceTime = 0;
  std::uint32_t m_nominalRate = 0;
  std::uint32_t m_measuredRate = 0;
  std::int32_t m_drift = 0;
  std::atomic<sys::HANDLE> m_event{nullptr};
};

} // namespace core::audio
