#pragma once
// Where the timebase reads the time and what calls its tick: the system clock with a periodic
// multimedia timer, or, in tests, a virtual clock whose time the test sets and whose tick the
// test calls.

#include "platform/com/WinTypes.h"

#include <cstdint>

namespace core {

/// The clock tick: called with the user value given to StartTimer. [the timer's thread]
using ClockTick = void (*)(void* user);

class CoreClock {
 public:
  virtual ~CoreClock() = default;
  /// Milliseconds on the timeGetTime scale (monotonic, wrapping at 2^32). [any thread]
  virtual DWORD NowMs() = 0;
  /// The same time in 100-ns units, as finely as the clock reads it: NowMs() is this divided
  /// by 10000, modulo 2^32. The system clock's is sys::MonotonicUnits, the scale on which the
  /// MIDI outputs place the messages the pump hands them with their due time; a test's clock
  /// stands in for it. [any thread, real-time safe]
  virtual std::int64_t NowUnits() { return std::int64_t{NowMs()} * 10'000; }
  /// Starts calling `tick` every `periodMs`; false when no timer can be made. One timer at a
  /// time: a running one is stopped first. [UI thread]
  virtual bool StartTimer(UINT periodMs, UINT resolutionMs, ClockTick tick, void* user) = 0;
  /// Stops the timer; no tick runs or follows when it returns. [UI thread, never the tick]
  virtual void StopTimer() = 0;
};

/// The system clock and the multimedia timer (real-time where the system allows it).
class SystemClock final : public CoreClock {
 public:
  ~SystemClock() override;
  DWORD NowMs() override;
  std::int64_t NowUnits() override;
  bool StartTimer(UINT periodMs, UINT resolutionMs, ClockTick tick, void* user) override;
  void StopTimer() override;

 private:
  static void TimerProc(UINT id, UINT message, std::uintptr_t user, std::uintptr_t, std::uintptr_t);

  UINT m_timer = 0;
  ClockTick m_tick = nullptr;
  void* m_user = nullptr;
};

/// A clock for tests: time stands still until SetNow/Advance; Tick() runs the tick once on
/// the calling thread when a timer is started.
class VirtualClock final : public CoreClock {
 public:
  DWORD NowMs() override { return m_now; }
  bool StartTimer(UINT periodMs, UINT resolutionMs, ClockTick tick, void* user) override;
  void StopTimer() override;

  /// Sets the time. [test thread]
  void SetNow(DWORD ms) { m_now = ms; }
  /// Moves the time on by `ms`. [test thread]
  void Advance(DWORD ms) { m_now += ms; }
  /// Runs the tick once; false when no timer is started. [test thread]
  bool Tick();
  /// Advance(ms), then Tick(), `count` times. [test thread]
  void Run(int count, DWORD ms);
  /// The period given to StartTimer (0 when stopped).
  UINT PeriodMs() const { return m_period; }

 private:
  DWORD m_now = 1000;
  UINT m_period = 0;
  ClockTick m_tick = nullptr;
  void* m_user = nullptr;
};

} // namespace core
