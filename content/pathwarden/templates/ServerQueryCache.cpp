/*
 * Answers a query from its cache file or queues a fetch, and runs the fetches one after another on
 * a single worker thread. Query builds the request on the caller's thread; Enqueue starts the
 * worker on first use and hands the request over; Worker fetches it and drops it. m_lock guards
 * the queue and the current request, while m_fetchLock covers a running fetch so that Forget can
 * wait for its end.
 */
#include "content/pathwarden/templates/ServerQueryCache.h"

#include "content/pathwarden/templates/ServerQueryRequest.h"
#include "content/web/WebClient.h"

#include <chrono>

namespace pathwarden {

namespace {

std::mutex& ClockLock() {
  static std::mutex lock;
  return lock;
}

std::function<std::time_t()>& Clock() {
  static std::function<std::time_t()> clock;
  return clock;
}

} // namespace

std::time_t ServerQueryCache::Now() {
  std::lock_guard lock(ClockLock());
  // The clock runs with its lock held, so it must not call Now or SetClock itself.
  return Clock() ? Clock()() : std::time(nullptr);
}

std::shared_ptr<ServerQueryCache> ServerQueryCache::Join() {
  static std::mutex creation;
  static std::weak_ptr<ServerQueryCache> process;
  std::lock_guard lock(creation);
  std::shared_ptr<ServerQueryCache> cache = process.lock();
  if (!cache) {
    cache = std::make_shared<ServerQueryCache>();
    process = cache;
  }
  return cache;
}

void ServerQueryCache::SetClock(std::function<std::time_t()> clock) {
  std::lock_guard lock(ClockLock());
  Clock() = std::move(clock);
}

ServerQueryCache::ServerQueryCache() = default;

ServerQueryCache::~ServerQueryCache() { Shutdown(); }

int ServerQueryCache::Query(IUnknown* context, const ServerQuery& query, std::u16string& text,
                            IServerQueryCallback* callback) {
  // Cleared first, so that text is empty after each kFailed or kOffline return.
  text.clear();
  auto request = std::make_unique<ServerQueryRequest>();
  if (!request->Init(context, query, callback)) return kFailed;
  const bool valid = request->IsCacheValid();
  if (!web::IsInternetOnline()) {
    if (!valid) return kOffline;
    // A file that holds just the mark is valid by its size of 2 yet reads as empty, so the length
    // decides.
    return request->ReadCachedText(text) > 0 ? kCached : kFailed;
  }
  if (!valid) return Enqueue(request) ? kQueued : kFailed;
  if (request->IsCacheFresh(Now())) return request->ReadCachedText(text) > 0 ? kCached : kFailed;
  // The stale text is read before the request belongs to the worker.
  request->ReadCachedText(text);
  if (Enqueue(request)) return kQueued;
  text.clear();
  return kFailed;
}

bool ServerQueryCache::Enqueue(std::unique_ptr<ServerQueryRequest>& request) {
  std::lock_guard lock(m_lock);
  if (!m_worker.joinable()) {
    try {
      m_worker = std::thread([this] { Worker(); });
    } catch (const std::system_error&) {
      return false;
    }
  }
  // The wake-up comes before the push because a refused one must leave the request out of the
  // queue. The worker cannot look too early, since m_lock is held until the push is done.
  if (!m_wakeUps.Release(1)) return false;
  m_queue.push_back(std::move(request));
  return true;
}

void ServerQueryCache::Worker() {
  bool stop = false;
  while (!stop) {
    if (m_wakeUps.Wait(sys::INFINITE) != sys::WAIT_OBJECT_0) break;
    std::unique_ptr<ServerQueryRequest> request;
    {
      std::lock_guard lock(m_lock);
      // Forget removes entries but not their wake-ups, so the worker can wake to an empty queue.
      if (m_queue.empty()) continue;
      request = std::move(m_queue.front());
      m_queue.pop_front();
      if (!request) break;
      m_current = request.get();
      m_abortCurrent = false;
    }
    {
      std::lock_guard fetching(m_fetchLock);
      stop = request->Fetch(m_abortCurrent) == ServerQueryRequest::kFetchDoneStop;
    }
    std::lock_guard lock(m_lock);
    m_current = nullptr;
  }
}

void ServerQueryCache::Forget(IServerQueryCallback* callback) {
  {
    std::lock_guard lock(m_lock);
    std::erase_if(m_queue, [callback](const auto& request) { return request && request->Callback() == callback; });
    // If the worker has not taken the fetch lock yet, this flag alone keeps Fetch from calling
    // back.
    if (m_current && m_current->Callback() == callback) m_abortCurrent = true;
  }
  // The worker holds the fetch lock until the fetch and its callback are over.
  std::lock_guard fetching(m_fetchLock);
}

void ServerQueryCache::Shutdown() {
  {
    std::lock_guard lock(m_lock);
    if (!m_worker.joinable()) return;
    // After the clear the null entry is next in line, so Worker leaves before it could reset
    // m_abortCurrent.
    m_queue.clear();
    m_queue.push_back(nullptr);
    // The marker may find the wake-up count full; the worker then meets it on a later wake-up.
    m_wakeUps.Release(1);
    m_abortCurrent = true;
  }
  m_worker.join();
}

} // namespace pathwarden
