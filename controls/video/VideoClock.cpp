/*
 * Keeps one line from system time to video time and moves it forward in small steps. The ticking
 * thread calls Tick, which rebases the line at the present moment and then fires the requests that
 * have come due on it. Other threads read the line or change the request list through the
 * remaining methods, all under m_lock. Requests are accepted only after SetSystemClock has
 * supplied a clock.
 */
#include "controls/video/VideoClock.h"

#include "platform/sys/Event.h"
#include "platform/sys/Semaphore.h"

#include <algorithm>

namespace video {

namespace {

/// Room for the few requests of a renderer, so that adding one seldom allocates.
constexpr std::size_t kReservedRequests = 16;

} // namespace

REFERENCE_TIME ScaleClockTime(const ClockLine& line, REFERENCE_TIME t) {
  // The difference is taken in integers first, so the large clock values cancel exactly before the
  // product; 101 units at speed 0.1 give 10.
  return static_cast<REFERENCE_TIME>(static_cast<double>(t - line.clockBase) * line.speed) + line.videoBase;
}

VideoClock::VideoClock(sys::Event* wake) : m_wake(wake) { m_requests.reserve(kReservedRequests); }

void VideoClock::SetSystemClock(IReferenceClock* clock) {
  // Declared outside the locked block, so the old clock's reference is released after m_lock is
  // free again.
  com::ComPtr<IReferenceClock> previous;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    previous = std::move(m_system);
    m_system = com::ComPtr<IReferenceClock>(clock);
  }
}

bool VideoClock::HasSystemClock() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return static_cast<bool>(m_system);
}

HRESULT VideoClock::SystemTime(REFERENCE_TIME* time) const {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_system) return S_FALSE;
  return m_system->GetTime(time);
}

ClockLine VideoClock::Line() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_line;
}

REFERENCE_TIME VideoClock::Scale(REFERENCE_TIME t) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return ScaleClockTime(m_line, t);
}

void VideoClock::ResetSpeeds(double speed) {
  std::lock_guard<std::mutex> hold(m_lock);
  // With the base pair kept, the present video time shifts too: 1000 units past a base of (0, 0),
  // going from 1.0 to 0.5 turns 1000 into 500.
  m_line.speed = m_line.targetSpeed = speed;
}

void VideoClock::SetTargetSpeed(double target) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_line.targetSpeed = target;
}

void VideoClock::Start(REFERENCE_TIME now, REFERENCE_TIME video, double speed) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_line.clockBase = now;
  m_line.videoBase = video;
  m_line.speed = m_line.targetSpeed = speed;
}

REFERENCE_TIME VideoClock::Tick(REFERENCE_TIME now) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_line.targetSpeed = std::max(m_line.targetSpeed, kMinimumSpeed);
  m_line.speed = std::max(m_line.speed, kMinimumSpeed);
  // Computed before the speed changes, so the elapsed stretch counts at the old speed and the
  // rebase causes no jump.
  const REFERENCE_TIME video = ScaleClockTime(m_line, now);
  // Each tick leaves nine tenths of the gap to the target, so about 35 percent remains after ten
  // ticks.
  m_line.speed = 0.1 * m_line.targetSpeed + 0.9 * m_line.speed;
  m_line.clockBase = now;
  m_line.videoBase = video;
  for (auto request = m_requests.begin(); m_system && request != m_requests.end();) {
    if (request->due > video) {
      ++request;
    } else if (request->periodic) {
      sys::ReleaseSemaphore(request->handle, 1, nullptr);
      // One release per tick at most: a request several periods late catches up over the following
      // ticks.
      request->due += request->second;
      ++request;
    } else {
      sys::SetEvent(request->handle);
      request = m_requests.erase(request);
    }
  }
  return video;
}

HRESULT VideoClock::GetTime(REFERENCE_TIME* time) const {
  if (!time) return E_POINTER;
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_system) return S_FALSE;
  REFERENCE_TIME now = 0;
  const HRESULT result = m_system->GetTime(&now);
  *time = ScaleClockTime(m_line, now);
  return result;
}

HRESULT VideoClock::Add(const Request& request, sys::DWORD_PTR* cookie) {
  if (!cookie) return E_POINTER;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_system) return S_FALSE;
    Request added = request;
    added.cookie = ++m_lastCookie;
    m_requests.push_back(added);
    *cookie = added.cookie;
  }
  // Set after the lock is released, so the woken thread does not run straight into m_lock.
  if (m_wake) m_wake->Set();
  return S_OK;
}

HRESULT VideoClock::AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, sys::HANDLE event,
                               sys::DWORD_PTR* cookie) {
  return Add({baseTime + streamTime, baseTime, streamTime, false, event, 0}, cookie);
}

HRESULT VideoClock::AdvisePeriodic(REFERENCE_TIME startTime, REFERENCE_TIME period, sys::HANDLE semaphore,
                                   sys::DWORD_PTR* cookie) {
  return Add({startTime, startTime, period, true, semaphore, 0}, cookie);
}

HRESULT VideoClock::Unadvise(sys::DWORD_PTR cookie) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_system) return S_FALSE;
  const auto found =
      std::find_if(m_requests.begin(), m_requests.end(), [cookie](const Request& r) { return r.cookie == cookie; });
  if (found != m_requests.end()) m_requests.erase(found);
  return S_FALSE;
}

void VideoClock::ClearAdvises() {
  std::lock_guard<std::mutex> hold(m_lock);
  // The handles are neither signalled nor closed; they stay their callers' business.
  m_requests.clear();
}

std::size_t VideoClock::AdviseCount() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_requests.size();
}

} // namespace video
