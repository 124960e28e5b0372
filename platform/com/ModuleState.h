#pragma once
// What keeps a component module loaded: the objects of the module that are alive and the server
// locks that clients hold (IClassFactory::LockServer). Both counts are per module: the
// variables have hidden visibility, so every shared module and every program that includes
// this header gets its own pair.

#include "platform/com/HResult.h"

#include <atomic>

namespace com {

/// Objects alive in this module (every com::ComObject, class factories included).
[[gnu::visibility("hidden")]] inline std::atomic<long> g_moduleObjectCount{0};

/// Server locks taken on this module's class factories and not yet released.
[[gnu::visibility("hidden")]] inline std::atomic<long> g_moduleLockCount{0};

/// S_OK when no object of this module is alive and no server lock is held, else S_FALSE: the
/// answer of the module's DllCanUnloadNow. [any thread]
inline HRESULT ModuleCanUnload() {
  return g_moduleObjectCount.load(std::memory_order_acquire) == 0 &&
                 g_moduleLockCount.load(std::memory_order_acquire) == 0
             ? S_OK
             : S_FALSE;
}

/// S_FALSE: the answer of a module that stays loaded once loaded, as its threads or its
/// once-built tables live until the process ends. [any thread]
inline HRESULT ModuleStaysLoaded() { return S_FALSE; }

} // namespace com
