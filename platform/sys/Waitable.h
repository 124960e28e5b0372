#pragma once
// Base of the objects a thread can wait on (events, semaphores), and the wait functions.
//
// All waitable objects share one process-wide wait lock. A waiting thread links one node per
// handle into each object's waiter list (nodes live on the waiter's stack, so waiting
// allocates nothing) and sleeps on its own condition variable until a signal, or its absolute
// deadline on the monotonic clock, wakes it. The lock is held only to test and change object
// states, never while user code runs, so a real-time thread that signals an event never waits
// long for it.

#include "platform/sys/SysTypes.h"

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

  /// Wakes every thread waiting on this object so that it tests the states again. Call with
  /// the wait lock held, after making the object signalled.
  void WakeWaiters();

  /// The process-wide wait lock guarding every object's state and waiter list.
  static std::mutex& WaitLock();

private:
  friend struct internal::WaitAccess;
  internal::WaitNode* m_waiters = nullptr;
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
