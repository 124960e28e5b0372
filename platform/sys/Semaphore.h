#pragma once
// Counting semaphores, as objects and through Windows-shaped handle calls.

#include "platform/sys/Waitable.h"

namespace sys {

/// A waitable counter: signalled while above zero; each successful wait counts it down by one.
class Semaphore final : public Waitable {
public:
  /// A semaphore holding `initialCount` of at most `maximumCount`. The caller keeps
  /// 0 <= initialCount <= maximumCount and maximumCount > 0 (CreateSemaphore checks it).
  /// [any thread]
  Semaphore(LONG initialCount, LONG maximumCount);

  /// Adds `releaseCount` (> 0). Fails, changing nothing, when the count would pass the
  /// maximum. `previousCount`, when given, receives the count before the call. [any thread]
  bool Release(LONG releaseCount, LONG* previousCount = nullptr);

  /// The current count (a snapshot). [any thread]
  LONG Count() const;

private:
  bool IsSignalled() const override;
  void Consume() override;

  const LONG m_maximum;
  LONG m_count;
};

/// A new semaphore; null when maximumCount <= 0, initialCount is outside 0..maximumCount or
/// memory runs out. Release it with CloseHandle. [any thread]
HANDLE CreateSemaphore(LONG initialCount, LONG maximumCount);

/// Semaphore::Release on a handle; FALSE for a null or non-semaphore handle, a count <= 0 or
/// one that would pass the maximum. [any thread]
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

} // namespace sys
