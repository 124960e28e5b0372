#pragma once
// A capture device without hardware: 16-bit frames arrive as fast as a stream clock lets them,
// their samples made by the subclass.

#include "platform/audio/StreamClock.h"
#include "platform/audio/ThreadedCapture.h"

#include <cstdint>

namespace audio {

class ClockedCapture : public ThreadedCapture {
 public:
  explicit ClockedCapture(const StreamClock& clock) : m_clock(clock) {}
  ~ClockedCapture() override { Close(); }

 protected:
  /// Sample `n` (interleaved, counted from Open) of the capture. [capture thread]
  virtual std::int16_t Sample(std::uint64_t n) const = 0;
  bool OpenDevice() override;

 private:
  bool StartDevice() override;
  bool ReadFrames(std::uint8_t* data, std::uint32_t frames) override;

  const StreamClock& m_clock;
  std::int64_t m_startNs = 0;
  std::uint64_t m_frames = 0;
  std::uint64_t m_framesAtStart = 0;
};

} // namespace audio
