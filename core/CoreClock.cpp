/*
 * Implements the two time sources: one runs its tick from a periodic multimedia timer, the other
 * only when Tick() or Run() is called. Both keep a tick function and its user value from
 * StartTimer, and StopTimer ends the calls.
 */
#include "core/CoreClock.h"

#include "platform/sys/MultimediaTimer.h"

namespace core {

SystemClock::~SystemClock() { StopTimer(); }

DWORD SystemClock::NowMs() { return sys::timeGetTime(); }

std::int64_t SystemClock::NowUnits() { return sys::MonotonicUnits(); }

bool SystemClock::StartTimer(UINT periodMs, UINT resolutionMs, ClockTick tick, void* user) {
  StopTimer();
  // Tick and user value are stored before the timer exists, because TimerProc may run on another
  // thread before timeSetEvent returns.
  m_tick = tick;
  m_user = user;
  m_timer = sys::timeSetEvent(periodMs, resolutionMs, &SystemClock::TimerProc,
                              reinterpret_cast<sys::DWORD_PTR>(this), sys::TIME_PERIODIC);
  return m_timer != 0;
}

void SystemClock::StopTimer() {
  if (m_timer != 0) {
    sys::timeKillEvent(m_timer);
    m_timer = 0;
  }
}

void SystemClock::TimerProc(UINT, UINT, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
  auto* clock = reinterpret_cast<SystemClock*>(user);
  clock->m_tick(clock->m_user);
}

bool VirtualClock::StartTimer(UINT periodMs, UINT, ClockTick tick, void* user) {
  if (periodMs == 0 || tick == nullptr) return false;
  m_period = periodMs;
  m_tick = tick;
  m_user = user;
  return true;
}

void VirtualClock::StopTimer() {
  m_period = 0;
  m_tick = nullptr;
  m_user = nullptr;
}

bool VirtualClock::Tick() {
  if (m_tick == nullptr) return false;
  m_tick(m_user);
  return true;
}

void VirtualClock::Run(int count, DWORD ms) {
  // Time moves before the tick: from 1000, Run(2, 5) ticks at 1005 and 1010.
  for (int i = 0; i < count; ++i) {
    Advance(ms);
    Tick();
  }
}

} // namespace core
