#include "platform/sys/Waitable.h"

#include <cassert>
#include <chrono>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sys {

namespace internal {

// One waiting thread's link into one object's waiter list.
struct WaitNode {
  std::uint32_t wakeBit = 0;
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
    w->m_word.fetch_or(node.wakeBit);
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
    // The bits still named by other waiters stay; only the wait lock's holder changes them.
    std::uint64_t bits = 0;
    for (const WaitNode* n = w->m_waiters; n; n = n->next) {
      bits |= n->wakeBit;
    }
    w->m_word.fetch_and(~Waitable::kWaiterBits | bits);
  }
};

} // namespace internal

namespace {

constexpr DWORD kNotReady = 0xFFFFFFFEu;

// The word every waiter sleeps on: a signal that finds waiters bumps it and wakes the
// sleepers whose bit it names. A bump between a waiter's last look and its sleep makes the
// sleep return at once, so no signal is missed.
std::atomic<std::uint32_t> g_wakeWord{0};
std::atomic<std::uint32_t> g_nextWakeBit{0};

std::uint32_t* WakeWordAddress() {
  static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
  return reinterpret_cast<std::uint32_t*>(&g_wakeWord);
}

// The calling thread's wake bit: threads share the 32 bits in turn; two threads sharing one
// only wake each other to no purpose now and then.
std::uint32_t ThreadWakeBit() {
  thread_local const std::uint32_t bit = 1u << (g_nextWakeBit.fetch_add(1) % 32);
  return bit;
}

// Sleeps while the wake word still reads `seen`, until woken for `bit` or the deadline (null:
// none) on the monotonic clock passes.
void SleepOnWakeWord(std::uint32_t seen, std::uint32_t bit, const timespec* deadline) {
  syscall(SYS_futex, WakeWordAddress(), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, seen, deadline, nullptr, bit);
}

timespec MonotonicTimespec(std::chrono::steady_clock::time_point at) {
  const auto since = at.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  timespec out{};
  out.tv_sec = static_cast<std::time_t>(seconds.count());
  out.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
  return out;
}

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

// A signal and a waiter's link both change the object's word, so one comes first: either the
// signal's step sees the waiter's bit, or the waiter's next look sees the signal.
void Waitable::Wake(std::uint64_t bits) {
  bits &= kWaiterBits;
  if (bits == 0) {
    return;
  }
  g_wakeWord.fetch_add(1);
  syscall(SYS_futex, WakeWordAddress(), FUTEX_WAKE_BITSET | FUTEX_PRIVATE_FLAG, INT_MAX, nullptr, nullptr,
          static_cast<std::uint32_t>(bits));
}

void Waitable::WakeWaiters() { Wake(m_word.load()); }

void Waitable::RaiseSignal() { Wake(m_word.fetch_or(kSignalFlag)); }

void Waitable::LowerSignal() { m_word.fetch_and(~kSignalFlag); }

bool Waitable::SignalRaised() const { return (m_word.load() & kSignalFlag) != 0; }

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

  const std::uint32_t bit = ThreadWakeBit();
  internal::WaitNode nodes[MAXIMUM_WAIT_OBJECTS];
  for (DWORD i = 0; i < count; ++i) {
    nodes[i].wakeBit = bit;
    internal::WaitAccess::Link(handles[i], nodes[i]);
  }
  // steady_clock is the monotonic clock the futex deadline is read on.
  const timespec until = MonotonicTimespec(deadline);
  for (;;) {
    const std::uint32_t seen = g_wakeWord.load();
    result = TryTake(count, handles, waitAll);
    if (result != kNotReady) {
      break;
    }
    if (timeoutMs != INFINITE && std::chrono::steady_clock::now() >= deadline) {
      result = WAIT_TIMEOUT;
      break;
    }
    lock.unlock();
    SleepOnWakeWord(seen, bit, timeoutMs == INFINITE ? nullptr : &until);
    lock.lock();
  }
  for (DWORD i = 0; i < count; ++i) {
    internal::WaitAccess::Unlink(handles[i], nodes[i]);
  }
  return result;
}

BOOL CloseHandle(HANDLE handle) { return DeleteHandleObject(handle); }

} // namespace sys
