#pragma once
// Windows-shaped scalar and handle names used by the system services of this folder, and the
// wait results shared by every waitable object.

#include "platform/com/WinTypes.h"

#include <cstdint>

namespace sys {

class Waitable;

using DWORD_PTR = std::uintptr_t;
using LRESULT = std::intptr_t;
using MMRESULT = UINT;

/// A handle to a waitable object (event, semaphore). Created by CreateEvent/CreateSemaphore,
/// released with CloseHandle; a plain `Event` or `Semaphore` object can be waited on directly.
using HANDLE = Waitable*;

/// Time-out that never expires, in the wait functions and timers.
inline constexpr DWORD INFINITE = 0xFFFFFFFFu;

/// Wait results: WAIT_OBJECT_0 + i for the i-th handle, WAIT_TIMEOUT, WAIT_FAILED.
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

/// Most handles one WaitForMultipleObjects call accepts.
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

/// Ends a handle that is the object itself (an event source, a waitable): deletes it; FALSE,
/// with nothing done, for a null handle. [any thread]
template <typename Object>
BOOL DeleteHandleObject(Object* handle) {
  if (handle == nullptr) {
    return FALSE;
  }
  delete handle;
  return TRUE;
}

} // namespace sys
