#pragma once
// The URL layer's side of a content request for tests: records every report as a line and,
// when asked, reads all available bytes of the request at each data report, as the URL layer
// does, so that read-ahead transfers run to their end.

#include "content/pathwarden/CNerbPlugProt.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace pathwarden::testing {

class RecordingSink final : public IInternetProtocolSink, public IInternetBindInfo {
 public:
  explicit RecordingSink(DWORD bindFlags = 0) : m_bindFlags(bindFlags) {}

  /// Reads at every data report from `protocol` into Bytes().
  void ReadFrom(CNerbPlugProt* protocol) { m_protocol = protocol; }

  HRESULT Switch(const ProtocolData& data) override {
    Record("switch " + std::to_string(data.flags));
    return S_OK;
  }
  HRESULT ReportProgress(ULONG status, const std::string& text) override {
    Record("progress " + std::to_string(status) + (text.empty() ? "" : " " + text));
    return S_OK;
  }
  HRESULT ReportData(DWORD flags, ULONG progress, ULONG progressMax) override {
    Record("data " + std::to_string(flags) + " " + std::to_string(progress) + "/" + std::to_string(progressMax));
    if (m_protocol) Drain();
    return S_OK;
  }
  HRESULT ReportResult(HRESULT result, DWORD error, const std::string& text) override {
    Record("result " + std::to_string(result) + " " + std::to_string(error) + (text.empty() ? "" : " " + text));
    std::lock_guard<std::mutex> guard(m_lock);
    m_resulted = true;
    m_changed.notify_all();
    return S_OK;
  }
  HRESULT GetBindInfo(DWORD* bindFlags) override {
    *bindFlags = m_bindFlags;
    return S_OK;
  }

  /// Reads until the protocol has nothing more now; true at the end of data.
  bool Drain() {
    unsigned char buffer[5000];
    while (true) {
      ULONG got = 0;
      const HRESULT hr = m_protocol->Read(buffer, sizeof buffer, &got);
      std::lock_guard<std::mutex> guard(m_lock);
      m_bytes.append(reinterpret_cast<char*>(buffer), got);
      if (hr == S_FALSE) {
        m_endOfData = true;
        m_changed.notify_all();
        return true;
      }
      if (hr != S_OK) return false;
    }
  }
  /// Waits (at most 20 s) until the end of data was read and a result reported.
  bool WaitForEndOfData() {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_endOfData && m_resulted; });
  }

  /// Waits (at most 20 s) until a result was reported.
  bool WaitForResult() {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_resulted; });
  }

  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
  }
  std::string Bytes() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bytes;
  }
  /// The lines starting with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : Lines())
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }

 private:
  void Record(const std::string& line) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(line);
  }

  DWORD m_bindFlags;
  CNerbPlugProt* m_protocol = nullptr;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<std::string> m_lines;
  std::string m_bytes;
  bool m_endOfData = false;
  bool m_resulted = false;
};

} // namespace pathwarden::testing
