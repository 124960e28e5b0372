/*
 * Grants shared and exclusive holds under one mutex and a condition variable: a waiter sleeps
 * until the state admits it, and the release that frees the lock wakes all waiters so that each
 * tests its own condition again.
 */
#include "song/CSongLock.h"

namespace song {

void CSongLock::Lock(int mode) {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock guard(m_mutex);
  if (m_writer.load() == self) {
    ++m_writerDepth;  // the writer's own requests, shared or exclusive, nest
    return;
  }
  const std::thread::id none{};
  if (mode == Exclusive) {
    m_changed.wait(guard, [&] { return m_writer.load() == none && m_readers.load() == 0; });
    m_writer.store(self);
    m_writerDepth = 1;
    return;
  }
  m_changed.wait(guard, [&] { return m_writer.load() == none; });
  m_readers.fetch_add(1);
}

void CSongLock::Unlock() {
  std::lock_guard guard(m_mutex);
  if (m_writer.load() != std::thread::id{}) {
    if (--m_writerDepth == 0) {
      m_writer.store(std::thread::id{});
      m_changed.notify_all();
    }
  } else if (m_readers.load() > 0) {
    // fetch_sub returns the count before the decrement, so 1 means the last reader has left.
    if (m_readers.fetch_sub(1) == 1) m_changed.notify_all();
  }
}

bool CSongLock::IsWriteLockedByCaller() {
  return m_writer.load() == std::this_thread::get_id();
}

bool CSongLock::IsReadable() {
  return m_readers.load() > 0 || IsWriteLockedByCaller();
}

} // namespace song
