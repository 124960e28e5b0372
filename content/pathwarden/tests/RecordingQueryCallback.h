#pragma once
// A server query callback that records "done <code>/<action>" and "failed <code>/<action>"
// lines from the cache's worker and lets the test wait for them.

#include "content/pathwarden/templates/IServerQueryCallback.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace pathwarden::testing {

class RecordingQueryCallback final : public IServerQueryCallback {
 public:
  int OnQueryComplete(const ServerQuery& query) override {
    Record("done " + Name(query));
    return 1;
  }
  void OnQueryFailed(const ServerQuery& query) override { Record("failed " + Name(query)); }

  /// Waits (a bounded time, so a fault cannot hang the test) until `count` lines arrived.
  std::vector<std::string> WaitFor(std::size_t count) {
    std::unique_lock lock(m_lock);
    m_arrived.wait_for(lock, std::chrono::seconds(30), [&] { return m_lines.size() >= count; });
    return m_lines;
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(m_lock);
    return m_lines;
  }

 private:
  static std::string Name(const ServerQuery& query) { return query.code + "/" + query.action.value_or("-"); }
  void Record(std::string line) {
    std::lock_guard lock(m_lock);
    m_lines.push_back(std::move(line));
    m_arrived.notify_all();
  }

  std::mutex m_lock;
  std::condition_variable m_arrived;
  std::vector<std::string> m_lines;
};

} // namespace pathwarden::testing
