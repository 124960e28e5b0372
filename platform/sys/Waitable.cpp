#include "platform/sys/Waitable.h"

#include <cassert>
#include <chrono>
#include <condition_variable>

namespace sys {

namespace internal {

// One waiting thread's link into one object's waiter list.
struct WaitNode {
  std::condition_variable* wake = nullptr;
  WaitNode* prev = nullptr;
  WaitNode* next = nullptr;
};

// The wait functions' access to the objects' states and waiter lists. Wait lock held.
struct WaitAccess {
  static std::mutex& Lock() { return Waitable::WaitLock(); }
  static bool IsSignalled(const Waitable* w) { return w->IsSignalled(); }
  static void Consume(Waitable* w) { w->Consume(); }
  static void Link(Waitable* w, WaitNode& node) {
    node.next = w->m_waiters;
    if (node.next) {
      node.next->prev = &node;
    }
    w->m_waiters = &node;
  }
  static void Unlink(Waitable* w, WaitNode& node) {
    if (node.prev) {
      node.prev->next = node.next;
    } else {
      w->m_waiters = node.next;
    }
    if (node.next) {
      node.next->prev = node.prev;
    }
  }
};

} // namespace internal

namespace {

constexpr DWORD kNotReady = 0xFFFFFFFEu;

// Tests the wait condition and, when it holds, takes the signals. Wait lock held.
DWORD TryTake(DWORD count, const HANDLE* handles, bool waitAll) {
  using internal::WaitAccess;
  if (waitAll) {
    for (DWORD i = 0; i < count; ++i) {
      if (!WaitAccess::IsSignalled(handles[i])) {
        return kNotReady;
      }
    }
    for (DWORD i = 0; i < count; ++i) {
      WaitAccess::Consume(handles[i]);
    }
    return WAIT_OBJECT_0;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (WaitAccess::IsSignalled(handles[i])) {
      WaitAccess::Consume(handles[i]);
      return WAIT_OBJECT_0 + i;
    }
  }
  return kNotReady;
}

bool HasDuplicates(DWORD count, const HANDLE* handles) {
  for (DWORD i = 0; i < count; ++i) {
    for (DWORD j = i + 1; j < count; ++j) {
      if (handles[i] == handles[j]) {
        return true;
      }
    }
  }
  return false;
}

} // namespace

Waitable::~Waitable() {
  assert(m_waiters == nullptr && "a waitable object was destroyed while a thread waits on it");
}

std::mutex& Waitable::WaitLock() {
  static std::mutex lock;
  return lock;
}

void Waitable::WakeWaiters() {
  for (internal::WaitNode* node = m_waiters; node; node = node->next) {
    node->wake->notify_one();
  }
}

DWORD Waitable::Wait(DWORD timeoutMs) {
  const HANDLE self = this;
  return WaitForMultipleObjects(1, &self, FALSE, timeoutMs);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
    return WAIT_FAILED;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (handles[i] == nullptr) {
      return WAIT_FAILED;
    }
  }
  if (waitAll && HasDuplicates(count, handles)) {
    return WAIT_FAILED;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);

  std::unique_lock lock(internal::WaitAccess::Lock());
  DWORD result = TryTake(count, handles, waitAll);
  if (result != kNotReady) {
    return result;
  }
  if (timeoutMs == 0) {
    return WAIT_TIMEOUT;
  }

  std::condition_variable wake;
  internal::WaitNode nodes[MAXIMUM_WAIT_OBJECTS];
  for (DWORD i = 0; i < count; ++i) {
    nodes[i].wake = &wake;
    internal::WaitAccess::Link(handles[i], nodes[i]);
  }
  for (;;) {
    if (timeoutMs == INFINITE) {
      wake.wait(lock);
    } else if (wake.wait_until(lock, deadline) == std::cv_status::timeout) {
      // steady_clock waits sleep to an absolute deadline on the monotonic clock.
      result = TryTake(count, handles, waitAll);
      if (result == kNotReady) {
        result = WAIT_TIMEOUT;
      }
      break;
    }
    result = TryTake(count, handles, waitAll);
    if (result != kNotReady) {
      break;
    }
  }
  for (DWORD i = 0; i < count; ++i) {
    internal::WaitAccess::Unlink(handles[i], nodes[i]);
  }
  return result;
}

BOOL CloseHandle(HANDLE handle) { return DeleteHandleObject(handle); }

} // namespace sys
