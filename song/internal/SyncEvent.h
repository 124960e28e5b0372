#pragma once
// Waitable events for the song lock: an auto-reset event releases one waiter per Set and resets
// itself; a manual-reset event stays signalled until Reset.

#include <condition_variable>
#include <mutex>

namespace song::internal {

class SyncEvent {
 public:
  SyncEvent(bool manualReset, bool signalled) : m_manual(manualReset), m_signalled(signalled) {}

  void Set() {
    {
      std::lock_guard lock(m_mutex);
      m_signalled = true;
    }
    if (m_manual)
      m_cv.notify_all();
    else
      m_cv.notify_one();
  }
  void Reset() {
    std::lock_guard lock(m_mutex);
    m_signalled = false;
  }
  /// Waits without time-out; an auto-reset event is consumed by the waiter it releases.
  void Wait() {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_signalled; });
    if (!m_manual) m_signalled = false;
  }

 private:
  const bool m_manual;
  bool m_signalled;
  std::mutex m_mutex;
  std::condition_variable m_cv;
};

} // namespace song::internal
