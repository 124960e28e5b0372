/*
 * Turns the callbacks of a protocol reader into one blocking call. The caller starts the read and
 * sleeps on a condition variable while OnBytes gathers the data; OnEnd stores the result and wakes
 * it. One mutex guards the bytes, the result and the end flag.
 */
#include "content/pathwardenview/ContentFetch.h"

#include "content/pathwarden/ProtocolReader.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pathwardenview {
namespace {

constexpr auto kLongestFetch = std::chrono::seconds(30);

class Collector final : public pathwarden::ProtocolReader {
 public:
  // Stopped here, before the members that the callbacks use are destroyed.
  ~Collector() override { Stop(); }

  std::optional<std::string> Fetch(const std::string& url) {
    Start(url);
    std::unique_lock<std::mutex> lock(m_lock);
    // The predicate also covers a read that ended before the wait began. After a timeout or a
    // failure, the bytes gathered so far are dropped.
    if (!m_changed.wait_for(lock, kLongestFetch, [this] { return m_ended; }) || FAILED(m_result)) return std::nullopt;
    return std::move(m_bytes);
  }

 private:
  void OnContentType(const std::string&) override {}
  void OnBytes(const char* bytes, std::size_t size) override {
    std::lock_guard<std::mutex> guard(m_lock);
    m_bytes.append(bytes, size);
  }
  void OnEnd(HRESULT result) override {
    std::lock_guard<std::mutex> guard(m_lock);
    m_result = result;
    m_ended = true;
    m_changed.notify_all();
  }

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::string m_bytes;
  HRESULT m_result = S_OK;
  bool m_ended = false;
};

} // namespace

std::optional<std::string> FetchContent(const std::string& url) { return Collector().Fetch(url); }

} // namespace pathwardenview
