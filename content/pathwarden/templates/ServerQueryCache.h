#pragma once
// The server query cache of the process: answers a page section's web-service query from its
// cache file at once and, when the file is missing or from an earlier day, fetches the answer
// on a worker thread of its own, writes the cache file and tells the asking section. Pages
// never wait for the network. Shared by the placeholder handlers; the last one to let go
// shuts it down. [any thread]

#include "content/pathwarden/templates/IServerQueryCallback.h"
#include "platform/sys/Semaphore.h"

#include <atomic>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct IUnknown;

namespace pathwarden {

class ServerQueryRequest;

class ServerQueryCache {
 public:
  /// Query results.
  static constexpr int kCached = 1;
  static constexpr int kQueued = 2;
  static constexpr int kFailed = 3;
  static constexpr int kOffline = 4;
  /// The most wake-ups the worker's semaphore holds; a push beyond it is refused.
  static constexpr long kMostPendingWakeUps = 128;

  /// The cache of the process, made when there is none.
  static std::shared_ptr<ServerQueryCache> Join();
  /// Replaces the clock that freshness is judged by (tests; an empty function restores the
  /// system clock).
  static void SetClock(std::function<std::time_t()> clock);
  /// The current time by that clock.
  static std::time_t Now();

  ServerQueryCache();
  /// Shuts the worker down.
  ~ServerQueryCache();
  ServerQueryCache(const ServerQueryCache&) = delete;
  ServerQueryCache& operator=(const ServerQueryCache&) = delete;

  /// Answers `query` into `text`: kCached (a valid cache file: fresh, or any while offline),
  /// kQueued (a fetch was queued; `text` is the stale answer or empty), kFailed (no request
  /// could be made, the cache file is empty or unreadable, or the fetch could not be queued),
  /// kOffline (offline without a valid cache file). `context` is asked for INerbDownloadData
  /// (the server URL templates); `callback` hears of a queued fetch. [page thread]
  int Query(IUnknown* context, const ServerQuery& query, std::u16string& text, IServerQueryCallback* callback);
  /// Drops the queued requests of `callback` and stops its running fetch, waiting until the
  /// worker no longer calls it. [any thread but the worker]
  void Forget(IServerQueryCallback* callback);
  /// Deletes the queued requests without calling anyone back, stops the running fetch and
  /// waits for the worker to end. [any thread but the worker]
  void Shutdown();

 private:
  bool Enqueue(std::unique_ptr<ServerQueryRequest>& request);
  void Worker();

  std::mutex m_lock; ///< the cache lock: queue, current request, worker start
  std::deque<std::unique_ptr<ServerQueryRequest>> m_queue; ///< null: the stop marker
  sys::Semaphore m_wakeUps{0, kMostPendingWakeUps};
  std::thread m_worker;
  ServerQueryRequest* m_current = nullptr;
  std::atomic<bool> m_abortCurrent{false};
  std::mutex m_fetchLock; ///< held by the worker for a whole fetch and its callback
};

} // namespace pathwarden
