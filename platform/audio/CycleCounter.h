#pragma once
// The position of a stream that follows a server's 32-bit frame counter, read once a cycle.

#include <cstdint>

namespace audio {

/// Counts the frames since the first cycle on the server's frame counter, so that cycles the
/// server ran without this client (an xrun) count too. Every cycle this client runs moves the
/// position by at least one period: the counter read inside a cycle can be a cycle out of date
/// on a loaded machine, and a position that stood still or went back would give two blocks
/// one time. The counter is unsigned and may wrap. [process thread]
class CycleCounter {
 public:
  /// Starts again: the next cycle is position 0.
  void Reset() { m_started = false; }

  /// The position of the cycle of `frames` frames whose first frame the server counts as
  /// `cycleFrame`.
  std::int64_t Next(std::uint32_t cycleFrame, std::uint32_t frames) {
    if (!m_started) {
      m_started = true;
      m_expectedFrame = cycleFrame;
      m_position = 0;
    } else {
      const auto step = static_cast<std::int32_t>(cycleFrame - m_expectedFrame);
      const std::uint32_t advance =
          step < static_cast<std::int64_t>(frames) ? frames : static_cast<std::uint32_t>(step);
      m_position += advance;
      m_expectedFrame += advance;
    }
    return m_position;
  }

 private:
  bool m_started = false;
  std::uint32_t m_expectedFrame = 0;  ///< the frame the last cycle began at, as counted
  std::int64_t m_position = 0;
};

} // namespace audio
