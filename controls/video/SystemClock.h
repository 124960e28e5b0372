#pragma once
// SystemClock: the system clock in reference time, the monotonic clock of the machine. Its
// advise requests are multimedia timers (platform/sys), which set the event or release the
// semaphore from their own threads without allocating; a request's cookie is its timer's id.
// A caller cancels its periodic requests before their semaphores go. [any thread]

#include "controls/video/ReferenceClock.h"
#include "platform/com/ComObject.h"

namespace video {

class SystemClock final : public com::ComObject<IReferenceClock> {
 public:
  /// The monotonic clock in 100 ns units. [any thread, real-time safe]
  static REFERENCE_TIME Now();

  HRESULT GetTime(REFERENCE_TIME* time) override;
  /// Sets `event` at base + stream (at once when that has passed, to the millisecond).
  /// E_INVALIDARG for a null event, E_FAIL when no timer can start.
  HRESULT AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, sys::HANDLE event,
                     sys::DWORD_PTR* cookie) override;
  /// Releases `semaphore` every `period` (whole milliseconds, at least 1), the first time one
  /// period after the later of now and `startTime`. E_INVALIDARG for a null semaphore or a
  /// period below 1 ms, E_FAIL when no timer can start.
  HRESULT AdvisePeriodic(REFERENCE_TIME startTime, REFERENCE_TIME period, sys::HANDLE semaphore,
                         sys::DWORD_PTR* cookie) override;
  /// Stops the request's timer; S_FALSE for an unknown or ended one.
  HRESULT Unadvise(sys::DWORD_PTR cookie) override;
};

} // namespace video
