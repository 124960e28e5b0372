/*
 * Paces a capture by a stream clock: each read waits until the clock has reached the block's last
 * frame, then builds the block from Sample().
 */
#include "platform/audio/ClockedCapture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace audio {

bool ClockedCapture::OpenDevice() {
  m_frames = 0;
  return Format().bytesPerSample == 2;
}

bool ClockedCapture::StartDevice() {
  m_startNs = m_clock.NowNs();
  // Frames delivered before this start stay counted, so a restart continues the sample numbering.
  m_framesAtStart = m_frames;
  return true;
}

bool ClockedCapture::ReadFrames(std::uint8_t* data, std::uint32_t frames) {
  const std::uint64_t wanted = m_frames + frames;
  while (!Stopping()) {
    const std::int64_t elapsed = std::max<std::int64_t>(0, m_clock.NowNs() - m_startNs);
    // At 48000 Hz from frame 0, a 480-frame block is due after 10 ms.
    if (m_framesAtStart + static_cast<std::uint64_t>(elapsed) * Format().rate / 1000000000 >= wanted) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  if (Stopping()) return false;
  const std::uint32_t samples = frames * Format().channels;
  const std::uint64_t first = m_frames * Format().channels;
  for (std::uint32_t i = 0; i < samples; ++i) {
    const std::int16_t value = Sample(first + i);
    std::memcpy(data + 2 * i, &value, 2);
  }
  m_frames = wanted;
  return true;
}

} // namespace audio
