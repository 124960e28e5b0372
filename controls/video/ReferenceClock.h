#pragma once
// IReferenceClock: a clock in reference time (100 ns units) that can signal an event once at a
// given time or release a semaphore periodically. The video control's own clock and the
// system clock it follows both answer it.

#include "platform/com/Unknown.h"
#include "platform/sys/SysTypes.h"

using REFERENCE_TIME = LONGLONG;

/// Reference time units per second and per millisecond.
inline constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;
inline constexpr REFERENCE_TIME kUnitsPerMillisecond = 10'000;

struct IReferenceClock : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{56A86897-0AD4-11CE-B03A-0020AF0BA770}");

  /// The clock's time into *time. [any thread]
  virtual HRESULT GetTime(REFERENCE_TIME* time) = 0;
  /// Sets `event` once when the clock reaches base + stream; *cookie names the request.
  /// [any thread]
  virtual HRESULT AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, sys::HANDLE event,
                             sys::DWORD_PTR* cookie) = 0;
  /// Releases `semaphore` once at `startTime` and then every `period`. [any thread]
  virtual HRESULT AdvisePeriodic(REFERENCE_TIME startTime, REFERENCE_TIME period, sys::HANDLE semaphore,
                                 sys::DWORD_PTR* cookie) = 0;
  /// Cancels the request `cookie`. [any thread]
  virtual HRESULT Unadvise(sys::DWORD_PTR cookie) = 0;

 protected:
  ~IReferenceClock() = default;
};
