#pragma once
// ClockThread: the thread that ticks the video control's clock. It sleeps until its tick
// semaphore is released (by the system clock's periodic advise, every millisecond while a clip
// runs in step with the song) and then runs the tick; its wake event only makes it look again.

#include "platform/sys/Event.h"
#include "platform/sys/Semaphore.h"

#include <atomic>
#include <functional>
#include <thread>

namespace video {

class ClockThread {
 public:
  /// `tick` runs on the thread for every release of the semaphore.
  explicit ClockThread(std::function<void()> tick);
  /// Stops the thread.
  ~ClockThread();
  ClockThread(const ClockThread&) = delete;
  ClockThread& operator=(const ClockThread&) = delete;

  /// Starts the thread; nothing when it runs. [UI thread]
  void Start();
  /// Sets the stop flag, wakes the thread and waits for it to end. [UI thread]
  void Stop();
  bool Running() const { return m_thread.joinable(); }

  sys::Event& Wake() { return m_wake; }
  sys::Semaphore& Ticks() { return m_ticks; }

 private:
  void Loop();

  std::function<void()> m_tick;
  sys::Event m_wake{sys::EventReset::Auto};
  sys::Semaphore m_ticks{0, 20};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

} // namespace video
