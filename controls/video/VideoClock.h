#pragma once
// VideoClock: the video control's own reference clock. It maps the system clock's time N to
// video time by the line through its base pair, video(N) = (N - clockBase) x speed + videoBase,
// and keeps the advise requests of whoever runs on it (one-shot events and periodic
// semaphores, fired in insertion order by the clock thread's ticks). The speed, the target
// speed and the base pair change together under one lock, so no reader sees half of a rebase;
// no other lock is taken while it is held. [any thread]

#include "controls/video/ReferenceClock.h"
#include "platform/com/ComPtr.h"
#include "platform/sys/Event.h"

#include <mutex>
#include <vector>

namespace video {

/// The speeds and the base pair of the clock, read as one set.
struct ClockLine {
  REFERENCE_TIME clockBase = 0;
  REFERENCE_TIME videoBase = 0;
  double speed = 1.0;
  double targetSpeed = 1.0;
};

/// video(t) on `line`: the product in floating point, truncated.
REFERENCE_TIME ScaleClockTime(const ClockLine& line, REFERENCE_TIME t);

class VideoClock {
 public:
  /// The slowest speed the clock thread lets the clock run at.
  static constexpr double kMinimumSpeed = 0.1;

  /// `wake` (may be null) is set after every new advise request, so that the thread that ticks
  /// the clock looks at the list again.
  explicit VideoClock(sys::Event* wake = nullptr);
  VideoClock(const VideoClock&) = delete;
  VideoClock& operator=(const VideoClock&) = delete;

  /// Follows `clock` (a reference is kept); null leaves the clock without a system clock.
  void SetSystemClock(IReferenceClock* clock);
  bool HasSystemClock() const;
  /// The system clock's time; S_FALSE, *time unchanged, without one.
  HRESULT SystemTime(REFERENCE_TIME* time) const;

  ClockLine Line() const;
  /// video(t) on the current line.
  REFERENCE_TIME Scale(REFERENCE_TIME t) const;
  /// Both speeds to `speed`, the base pair kept (a new load).
  void ResetSpeeds(double speed);
  void SetTargetSpeed(double target);
  /// Starts the line anew: clockBase = now, videoBase = video, both speeds = speed.
  void Start(REFERENCE_TIME now, REFERENCE_TIME video, double speed);

  /// One tick of the clock thread at system time `now`: raises both speeds to kMinimumSpeed,
  /// moves the speed a tenth of the way to the target, rebases on (now, video(now)) and fires
  /// the requests due at that video time. Returns video(now). Allocates nothing.
  REFERENCE_TIME Tick(REFERENCE_TIME now);

  // The clock's side of IReferenceClock (without a system clock each gives S_FALSE).
  HRESULT GetTime(REFERENCE_TIME* time) const;
  HRESULT AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, sys::HANDLE event, sys::DWORD_PTR* cookie);
  HRESULT AdvisePeriodic(REFERENCE_TIME startTime, REFERENCE_TIME period, sys::HANDLE semaphore,
                         sys::DWORD_PTR* cookie);
  /// Removes the first request with `cookie`; S_FALSE whether or not there was one.
  HRESULT Unadvise(sys::DWORD_PTR cookie);
  /// Drops every request.
  void ClearAdvises();
  std::size_t AdviseCount() const;

 private:
  struct Request {
    REFERENCE_TIME due;
    REFERENCE_TIME first;   ///< base time, or start time of a periodic request
    REFERENCE_TIME second;  ///< stream time, or the period
    bool periodic;
    sys::HANDLE handle;     ///< the semaphore (periodic) or the event (one-shot)
    DWORD cookie;
  };
  HRESULT Add(const Request& request, sys::DWORD_PTR* cookie);

  sys::Event* const m_wake;
  mutable std::mutex m_lock;
  ClockLine m_line;
  com::ComPtr<IReferenceClock> m_system;
  std::vector<Request> m_requests;
  DWORD m_lastCookie = 0;
};

} // namespace video
