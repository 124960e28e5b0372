#pragma once
// Time sources for the devices that have no hardware of their own to clock them: the
// monotonic clock, or a clock that a test drives by hand.

#include <atomic>
#include <cstdint>

namespace audio {

/// Nanoseconds on the monotonic clock. The device core's time-stamp counter.
/// [any thread, real-time safe]
std::int64_t MonotonicNanoseconds();

/// A source of nanoseconds that only moves forward.
class StreamClock {
 public:
  virtual ~StreamClock() = default;
  /// The present time in ns. [any thread, real-time safe]
  virtual std::int64_t NowNs() const = 0;
};

/// The monotonic clock.
class MonotonicStreamClock final : public StreamClock {
 public:
  std::int64_t NowNs() const override { return MonotonicNanoseconds(); }
};

/// The monotonic clock sped up `factor` times from its creation, so that a stream plays
/// faster than real time with the timing of a real one (a late thread is late by as much).
class ScaledStreamClock final : public StreamClock {
 public:
  explicit ScaledStreamClock(int factor) : m_factor(factor), m_origin(MonotonicNanoseconds()) {}
  std::int64_t NowNs() const override { return (MonotonicNanoseconds() - m_origin) * m_factor; }

 private:
  const int m_factor;
  const std::int64_t m_origin;
};

/// A clock that stands still until it is advanced, so a test decides when frames play.
class DrivenClock final : public StreamClock {
 public:
  std::int64_t NowNs() const override { return m_ns.load(std::memory_order_acquire); }
  /// Moves the clock on by `ns`. [any thread]
  void AdvanceNs(std::int64_t ns) { m_ns.fetch_add(ns, std::memory_order_acq_rel); }
  /// Moves the clock on by the time `frames` take at `rate`, exactly: the clock keeps the
  /// remainder so that repeated calls add up to whole frames. [any thread]
  void AdvanceFrames(std::int64_t frames, int rate);

 private:
  std::atomic<std::int64_t> m_ns{0};
  std::atomic<std::int64_t> m_frameRemainder{0};
};

} // namespace audio
