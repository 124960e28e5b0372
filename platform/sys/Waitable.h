#pragma once
// Base of the objects a thread can wait on (events, semaphores), and the wait functions.
//
// All waitable objects share one process-wide wait lock, which waiters hold to test and take
// signals (so a wait for all objects takes their signals at one moment). A waiting thread
// links one node per handle into each object's waiter list (nodes live on the waiter's stack,
// so waiting allocates nothing) and sleeps on the process's wake word, a futex, until a
// signal or its absolute deadline on the monotonic clock wakes it. Each object keeps the
// wake bits of the threads waiting on it in an atomic word, so a signal wakes only those
// threads (and the few sharing their bits) and needs no lock: a real-time thread may set an
// event without ever waiting for the wait lock.

#include "platform/sys/SysTypes.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace sys {

namespace internal {
struct WaitNode;
struct WaitAccess;
} // namespace internal

/// An object with a signalled state that WaitForSingleObject/WaitForMultipleObjects wait for.
/// Objects must not be destroyed while a thread waits on them.
class Waitable {
public:
  virtual ~Waitable();
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;

  /// Waits until the object is signalled (and takes the signal where the object is
  /// auto-resetting), at most `timeoutMs` milliseconds (INFINITE: no limit, 0: only test).
  /// Returns WAIT_OBJECT_0 or WAIT_TIMEOUT. [any thread]
  DWORD Wait(DWORD timeoutMs);

protected:
  Waitable() = default;

  /// True when a wait on this object would succeed now. Called with the wait lock held.
  virtual bool IsSignalled() const = 0;

  /// Takes one signal after a successful wait (an auto-reset event resets, a semaphore counts
  /// down). Called with the wait lock held, only when IsSignalled() is true.
  virtual void Consume() = 0;

  /// Wakes the threads waiting on this object so that they test the states again. Call with
  /// the wait lock held, after making the object signalled. Allocates nothing.
  void WakeWaiters();

  /// Raises the object's signal flag and wakes the threads waiting on it, in one atomic step
  /// on the object (a waiter that sees the flag may destroy the object at once). Takes no
  /// lock and allocates nothing. [any thread, real-time safe]
  void RaiseSignal();
  /// Lowers the signal flag. Call with the wait lock held.
  void LowerSignal();
  /// True while the signal flag is raised (a snapshot). [any thread]
  bool SignalRaised() const;

  /// The process-wide wait lock guarding the waiter lists and the state changes that take a
  /// signal away (consuming, resetting, counting).
  static std::mutex& WaitLock();

private:
  friend struct internal::WaitAccess;
  static constexpr std::uint64_t kWaiterBits = 0xFFFFFFFFu;
  static constexpr std::uint64_t kSignalFlag = std::uint64_t{1} << 32;

  /// Wakes the sleepers named by `bits` (the low word of m_word).
  static void Wake(std::uint64_t bits);

  internal::WaitNode* m_waiters = nullptr;  ///< under the wait lock
  /// The waiting threads' wake bits (low word) and the signal flag, in one word so that a
  /// signal learns whom to wake in the same step that raises it.
  std::atomic<std::uint64_t> m_word{0};
};

/// Waits for one object; see Waitable::Wait. A null handle gives WAIT_FAILED. [any thread]
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);

/// Waits for several objects, at most `timeoutMs` milliseconds (INFINITE: no limit).
/// With waitAll FALSE: returns WAIT_OBJECT_0 + i for the lowest index i whose object is
/// signalled, taking only that object's signal. With waitAll TRUE: returns WAIT_OBJECT_0 once
/// all are signalled at the same moment, taking all their signals together (none is taken
/// while some are not). WAIT_TIMEOUT when the time ran out; WAIT_FAILED for a count of 0 or
/// above MAXIMUM_WAIT_OBJECTS, a null array or handle, or a handle given twice with waitAll.
/// [any thread]
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);

/// Destroys an object made by CreateEvent or CreateSemaphore. FALSE for a null handle.
/// [any thread, no thread may still wait on it]
BOOL CloseHandle(HANDLE handle);

} // namespace sys
