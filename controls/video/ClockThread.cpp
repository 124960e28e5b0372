/*
 * Runs a callback on its own thread for each semaphore release it wakes for, until Stop ends the
 * loop.
 */
#include "controls/video/ClockThread.h"

namespace video {

ClockThread::ClockThread(std::function<void()> tick) : m_tick(std::move(tick)) {}

ClockThread::~ClockThread() { Stop(); }

void ClockThread::Start() {
  if (m_thread.joinable()) return;
  m_stop.store(false);
  m_thread = std::thread([this] { Loop(); });
}

void ClockThread::Stop() {
  if (!m_thread.joinable()) return;
  // Set before the event: the loop tests the flag after each wake, and ticks still queued are
  // dropped.
  m_stop.store(true);
  m_wake.Set();
  m_thread.join();
}

void ClockThread::Loop() {
  const sys::HANDLE handles[2] = {&m_wake, &m_ticks};
  for (;;) {
    const DWORD woken = sys::WaitForMultipleObjects(2, handles, FALSE, sys::INFINITE);
    if (m_stop.load()) return;
    if (woken == sys::WAIT_OBJECT_0 + 1) m_tick();
  }
}

} // namespace video
