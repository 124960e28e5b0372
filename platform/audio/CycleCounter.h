#pragma once
// The cycles of a stream that follows a server's 32-bit frame counter, read once a cycle.

#include <cstdint>

namespace audio {

/// Counts the frames since the first cycle on the server's frame counter, so that cycles the
/// server ran without this client (an xrun) count too. Each cycle begins at least the previous
/// cycle's length after the previous one: the counter read inside a cycle can be a cycle out of
/// date on a loaded machine, and a cycle that stood still or went back would give two blocks
/// one time, or hold a cycle's MIDI for the next. The counter is unsigned and may wrap.
/// [process thread]
class CycleCounter {
 public:
  /// Starts again: the next cycle is position 0.
  void Reset() { m_started = false; }

  /// Counts the cycle of `frames` frames whose first frame the server gives as `cycleFrame`;
  /// returns its position, the frames since the first cycle.
  std::int64_t Next(std::uint32_t cycleFrame, std::uint32_t frames) {
    if (!m_started) {
      m_started = true;
      m_cycleFrame = cycleFrame;
      m_position = 0;
    } else {
      const auto step = static_cast<std::int32_t>(cycleFrame - m_cycleFrame);
      const std::uint32_t advance =
          step < static_cast<std::int64_t>(m_frames) ? m_frames : static_cast<std::uint32_t>(step);
      m_position += advance;
      m_cycleFrame += advance;
    }
    m_frames = frames;
    return m_position;
  }

  /// The first frame of the cycle counted last, on the server's counter.
  std::uint32_t CycleFrame() const { return m_cycleFrame; }

 private:
  bool m_started = false;
  std::uint32_t m_cycleFrame = 0;  ///< the first frame of the cycle counted last
  std::uint32_t m_frames = 0;      ///< that cycle's length
  std::int64_t m_position = 0;
};

} // namespace audio
