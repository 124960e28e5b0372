#include "platform/audio/StreamClock.h"

#include <time.h>

namespace audio {

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void DrivenClock::AdvanceFrames(std::int64_t frames, int rate) {
  // Round up so that the device, which truncates ns to frames, sees every frame arrive.
  const std::int64_t total = frames * 1000000000 + m_frameRemainder.load();
  const std::int64_t ns = (total + rate - 1) / rate;
  m_frameRemainder.store(total - ns * rate);
  AdvanceNs(ns);
}

} // namespace audio
