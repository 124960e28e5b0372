/*
 * Keeps a count between zero and a fixed maximum under the lock from WaitLock(); Release raises it
 * and wakes waiters, and Consume lowers it by one. The handle functions check their arguments and
 * forward to the class.
 */
#include "platform/sys/Semaphore.h"

#include <new>

namespace sys {

Semaphore::Semaphore(LONG initialCount, LONG maximumCount)
    : m_maximum(maximumCount), m_count(initialCount) {}

bool Semaphore::Release(LONG releaseCount, LONG* previousCount) {
  std::lock_guard lock(WaitLock());
  // Subtracting avoids the overflow that adding could cause: with maximum 5 and count 3, releasing
  // 2 passes and 3 fails.
  if (releaseCount <= 0 || releaseCount > m_maximum - m_count) {
    return false;
  }
  if (previousCount) {
    *previousCount = m_count;
  }
  m_count += releaseCount;
  WakeWaiters();
  return true;
}

LONG Semaphore::Count() const {
  std::lock_guard lock(WaitLock());
  return m_count;
}

bool Semaphore::IsSignalled() const {
  return m_count > 0;
}

void Semaphore::Consume() {
  --m_count;
}

HANDLE CreateSemaphore(LONG initialCount, LONG maximumCount) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    return nullptr;
  }
  return new (std::nothrow) Semaphore(initialCount, maximumCount);
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount) {
  auto* s = dynamic_cast<Semaphore*>(semaphore);
  return s != nullptr && s->Release(releaseCount, previousCount) ? TRUE : FALSE;
}

} // namespace sys
