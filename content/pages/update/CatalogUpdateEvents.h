#pragma once
// The events between the transfer service's callbacks and the catalogue update's worker: a
// first-in first-out queue under a lock, with a semaphore counting what was put in so that
// the worker can sleep until something arrives. [any thread]

#include "platform/com/Unknown.h"
#include "platform/sys/Semaphore.h"

#include <deque>
#include <mutex>

namespace pages {

struct CBitsEvent {
  enum Kind : int {
    kNone = 0,         ///< what a take from an empty queue gives
    kStop = 1,         ///< the worker is to end
    kTransferred = 2,  ///< the job `jobId` has transferred its file
    kJobFailed = 3,    ///< a job ended in error: the pending jobs are to be looked at again
  };
  Kind kind = kNone;
  GUID jobId{};
};

class CEventQueue {
 public:
  /// Appends `event` and counts it on the semaphore (which holds at most kMaximumCount).
  void Put(const CBitsEvent& event);
  /// The first event, taken out; kNone when the queue is empty.
  CBitsEvent Take();
  /// Signalled while events are counted; each wait counts one down.
  sys::Semaphore& Arrivals() { return m_arrivals; }

  static constexpr LONG kMaximumCount = 128;

 private:
  std::mutex m_lock;
  std::deque<CBitsEvent> m_events;
  sys::Semaphore m_arrivals{0, kMaximumCount};
};

} // namespace pages
