#include "controls/video/SystemClock.h"

#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/Semaphore.h"

#include <algorithm>
#include <chrono>

namespace video {

namespace {

/// Milliseconds from now until `at`, at least 1 (a timer needs a delay).
UINT DelayUntil(REFERENCE_TIME at) {
  const REFERENCE_TIME wait = at - SystemClock::Now();
  return static_cast<UINT>(std::clamp<REFERENCE_TIME>(wait / kUnitsPerMillisecond, 1, 0x7FFFFFFF));
}

/// A periodic tick: one release of the semaphore handed as the user value. A semaphore that is
/// full keeps its count; the tick is lost, as a late reader would lose it anyway.
void ReleaseTick(UINT, UINT, sys::DWORD_PTR semaphore, sys::DWORD_PTR, sys::DWORD_PTR) {
  sys::ReleaseSemaphore(reinterpret_cast<sys::HANDLE>(semaphore), 1, nullptr);
}

} // namespace

REFERENCE_TIME SystemClock::Now() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::duration<REFERENCE_TIME, std::ratio<1, kUnitsPerSecond>>>(since).count();
}

HRESULT SystemClock::GetTime(REFERENCE_TIME* time) {
  if (!time) return E_POINTER;
  *time = Now();
  return S_OK;
}

HRESULT SystemClock::AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, sys::HANDLE event,
                                 sys::DWORD_PTR* cookie) {
  if (!cookie) return E_POINTER;
  if (!event) return E_INVALIDARG;
  const sys::MMRESULT timer =
      sys::timeSetEvent(DelayUntil(baseTime + streamTime), 0, event, sys::TIME_ONESHOT | sys::TIME_CALLBACK_EVENT_SET);
  if (!timer) return E_FAIL;
  *cookie = timer;
  return S_OK;
}

HRESULT SystemClock::AdvisePeriodic(REFERENCE_TIME startTime, REFERENCE_TIME period, sys::HANDLE semaphore,
                                     sys::DWORD_PTR* cookie) {
  if (!cookie) return E_POINTER;
  if (!semaphore || period < kUnitsPerMillisecond) return E_INVALIDARG;
  const UINT periodMs = static_cast<UINT>(std::min<REFERENCE_TIME>(period / kUnitsPerMillisecond, 0x7FFFFFFF));
  const UINT delayMs = std::max(periodMs, DelayUntil(startTime));
  const sys::MMRESULT timer = sys::timeSetEvent(delayMs, 0, &ReleaseTick, reinterpret_cast<sys::DWORD_PTR>(semaphore),
                                           sys::TIME_PERIODIC | sys::TIME_CALLBACK_FUNCTION);
  if (!timer) return E_FAIL;
  if (delayMs != periodMs) sys::SetTimerPeriod(timer, periodMs);
  *cookie = timer;
  return S_OK;
}

HRESULT SystemClock::Unadvise(sys::DWORD_PTR cookie) {
  if (cookie == 0 || cookie > 0xFFFFFFFFu) return S_FALSE;
  return sys::timeKillEvent(static_cast<UINT>(cookie)) == sys::TIMERR_NOERROR ? S_OK : S_FALSE;
}

} // namespace video
