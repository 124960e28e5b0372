#pragma once
// Periodic and one-shot timers with absolute deadlines (the multimedia timer calls).
//
// Each timer has a thread of its own that sleeps to absolute deadlines on the monotonic clock
// (deadline n = start + delay + the periods since), so ticks do not drift however long the
// callbacks take. A tick that comes late by less than a period fires at once; ticks missed by
// more are skipped, never fired in a burst, and the grid of deadlines is kept. The thread asks
// for real-time scheduling (SetCurrentThreadPriority) and runs the callback itself.

#include "platform/sys/SysTypes.h"

#include <cstdint>

namespace sys {

/// Timer procedure: the timer id, 0, the user value given to timeSetEvent, 0, 0.
/// [the timer's own thread]
using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                DWORD_PTR reserved2);

/// Timer kinds for timeSetEvent's flags.
inline constexpr UINT TIME_ONESHOT = 0x0000;
inline constexpr UINT TIME_PERIODIC = 0x0001;
/// What a tick does: call the procedure, or set an event (the event overload of timeSetEvent).
/// Pulsing an event is not supported.
inline constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;
inline constexpr UINT TIME_CALLBACK_EVENT_SET = 0x0010;
inline constexpr UINT TIME_CALLBACK_EVENT_PULSE = 0x0020;
/// Accepted for compatibility: timeKillEvent always waits for a running callback.
inline constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100;

/// Results.
inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;

/// Most timers that exist at once.
inline constexpr UINT kMaxTimers = 32;

/// Starts a timer whose first tick comes `delayMs` after the call, then (TIME_PERIODIC) every
/// `delayMs`; a one-shot timer (TIME_ONESHOT) ticks once and its id is then invalid.
/// `resolutionMs` is accepted and not needed. Returns the timer id (non-zero), or 0 for a
/// delay of 0, a null procedure, event callback flags, all timers in use or a thread that
/// cannot start. Called from a one-shot timer's own callback, the new timer reuses that
/// timer's thread, so re-arming a one-shot timer allocates nothing and starts no thread.
/// [any thread, timer callbacks included]
MMRESULT timeSetEvent(UINT delayMs, UINT resolutionMs, LPTIMECALLBACK procedure, DWORD_PTR user,
                      UINT flags);

/// As above, but each tick sets `event` (flags TIME_CALLBACK_EVENT_SET with the kind; the
/// pulse flag gives 0). The event must outlive the timer. [any thread]
MMRESULT timeSetEvent(UINT delayMs, UINT resolutionMs, HANDLE event, UINT flags);

/// Stops a timer. From another thread it waits until a running callback of that timer has
/// returned, so no tick follows; the caller must not hold a lock that the callback takes.
/// From the timer's own callback it returns at once and no further tick comes.
/// TIMERR_NOERROR, or MMSYSERR_INVALPARAM for an unknown, ended or killed id.
/// [any thread, timer callbacks included]
MMRESULT timeKillEvent(UINT timerId);

/// Changes a periodic timer's period to `periodMs` while it runs: the next deadline becomes
/// the last tick's deadline plus the new period (before the first tick the delay stays).
/// MMSYSERR_INVALPARAM for an unknown id, a one-shot timer or a period of 0.
/// [any thread, timer callbacks included]
MMRESULT SetTimerPeriod(UINT timerId, UINT periodMs);

/// Accepted and not needed (the timers are always as precise as the system allows): return
/// TIMERR_NOERROR, or TIMERR_NOCANDO for a period of 0. [any thread]
MMRESULT timeBeginPeriod(UINT periodMs);
MMRESULT timeEndPeriod(UINT periodMs);

/// Milliseconds on the monotonic clock, wrapping at 2^32. [any thread, real-time safe]
DWORD timeGetTime();

/// The same monotonic clock in 100-ns units: timeGetTime() is this divided by 10000, modulo
/// 2^32. [any thread, real-time safe]
std::int64_t MonotonicUnits();

} // namespace sys
