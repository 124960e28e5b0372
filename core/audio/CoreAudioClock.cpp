#include "core/audio/CoreAudioClock.h"

#include "platform/sys/Event.h"

#include <new>

namespace core::audio {

bool CoreAudioClock::Init(std::uint32_t nominalRate) {
  if (!m_history) {
    m_history.reset(new (std::nothrow) Step[kWindow]);
    if (!m_history) return false;
  }
  for (int i = 0; i < kWindow; ++i) m_history[i] = {0, 0};
  m_first = true;
  m_count = 0;
  m_index = 0;
  m_timeSum = 0;
  m_frameSum = 0;
  m_areaSum = 0;
  m_wholeSecondMs = 0;
  m_framesBeyond = 0;
  m_windowStart = 0;
  m_smoothedRate128 = 0;
  m_smoothedDrift128 = 0;
  m_lastOffset = 0;
  m_lastPosition = 0;
  m_referencePosition = 0;
  m_drift = 0;
  m_nominalRate = nominalRate;
  m_measuredRate = nominalRate;
  return true;
}

void CoreAudioClock::Free() { m_history.reset(); }

void CoreAudioClock::Start(std::uint32_t timeMs) { m_baseTime = m_referenceTime = timeMs; }

std::uint32_t CoreAudioClock::FramesToMs(std::uint32_t frames) const {
  if (m_nominalRate == 0) return 0;
  return frames / m_nominalRate * 1000 + frames % m_nominalRate * 1000 / m_nominalRate;
}

int CoreAudioClock::Accept(std::uint32_t timeMs) {
  m_referenceTime = timeMs;
  if (sys::HANDLE event = m_event.load(std::memory_order_acquire)) sys::SetEvent(event);
  return 1;
}

int CoreAudioClock::Update(std::uint32_t timeMs, std::uint32_t position) {
  if (!m_history) return 0;
  const std::uint32_t offset = timeMs - m_baseTime;
  if (m_first) {
    if (position == 0) {
      // Nothing has played yet: the clock starts when the first frame does.
      m_baseTime = m_referenceTime = timeMs;
      return 1;
    }
    if (offset == 0) return 0;
    m_measuredRate = position / offset * 1000 + position % offset * 1000 / offset;
    if (position < 2) {
      m_drift = -static_cast<std::int32_t>(offset);
      return Accept(timeMs);
    }
    m_first = false;
    m_lastOffset = offset;
    m_lastPosition = m_windowStart = m_framesBeyond = m_referencePosition = position;
    m_drift = static_cast<std::int32_t>(FramesToMs(position) - offset);
    m_smoothedDrift128 = m_drift * 128;
    return Accept(timeMs);
  }

  const std::uint32_t timeDelta = offset - m_lastOffset;
  const std::uint32_t frameDelta = position - m_lastPosition;
  // A time or position that steps back (a late or re-estimated block time) is ignored: taken
  // as a step of almost 2^32 it would ruin the window's sums for good.
  if (timeDelta == 0 || static_cast<std::int32_t>(timeDelta) < 0 ||
      static_cast<std::int32_t>(frameDelta) < 0)
    return 0;
  m_lastOffset = offset;
  m_lastPosition = position;

  const Step old = m_history[m_index];
  const std::uint32_t oldTimeSum = m_timeSum;
  const std::uint32_t timeSum = m_timeSum - old.timeDelta + timeDelta;
  const std::uint32_t frameSum = m_frameSum - old.frameDelta + frameDelta;
  // Twice the area under the frame curve over the window, relative to the window's start:
  // the new step's trapezoid comes in, the oldest step's goes out and the rest drops by its
  // frames as the window start moves past it.
  m_areaSum += static_cast<std::int64_t>(timeDelta) *
                   (2 * static_cast<std::int64_t>(frameSum) - frameDelta) -
               static_cast<std::int64_t>(old.frameDelta) *
                   (2 * static_cast<std::int64_t>(oldTimeSum) - old.timeDelta);
  m_timeSum = timeSum;
  m_frameSum = frameSum;
  const auto windowFrames =
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_areaSum) / timeSum);
  const auto rate = static_cast<std::uint32_t>(static_cast<std::uint64_t>(windowFrames) * 1000 / timeSum);

  if (m_count < kWindow) {
    ++m_count;
    m_smoothedRate128 = rate * 128;
  } else {
    m_windowStart += old.frameDelta;
    m_framesBeyond += old.frameDelta;
    m_smoothedRate128 = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(m_smoothedRate128) * 126 + 64) / 128 + 2 * static_cast<std::uint64_t>(rate));
  }
  m_measuredRate = m_smoothedRate128 / 128;

  m_history[m_index] = {timeDelta, frameDelta};
  m_index = (m_index + 1) % kWindow;
  m_referencePosition = m_windowStart + windowFrames;
  while (m_nominalRate > 0 && m_framesBeyond >= m_nominalRate) {
    m_wholeSecondMs += 1000;
    m_framesBeyond -= m_nominalRate;
  }
  const auto drift = static_cast<std::int32_t>(FramesToMs(m_framesBeyond + windowFrames) +
                                               m_wholeSecondMs - offset);
  m_smoothedDrift128 = drift * 45 + (m_smoothedDrift128 * 83 + 64) / 128;
  m_drift = m_smoothedDrift128 / 128;
  return Accept(timeMs);
}

std::uint32_t CoreAudioClock::SampleToTime(std::uint32_t position) const {
  if (m_measuredRate == 0) return m_referenceTime;
  // The block position may lie a little behind the smoothed reference position; the
  // difference is taken signed, so such a block maps a few ms back, not 2^32 frames ahead.
  const auto frames = static_cast<std::int32_t>(position - m_referencePosition);
  return m_referenceTime +
         static_cast<std::uint32_t>(static_cast<std::int64_t>(frames) * 1000 / m_measuredRate);
}

CoreStreamPosition CoreAudioClock::GetState() const {
  CoreStreamPosition state;
  state.updateTimeMs = m_referenceTime;
  state.nominalRate = static_cast<LONG>(m_nominalRate);
  state.measuredRate = static_cast<LONG>(m_measuredRate);
  state.driftMs = m_drift;
  return state;
}

} // namespace core::audio
