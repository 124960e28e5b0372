#include "controls/host/NerbContentFetcher.h"

#include "content/navigation/CNerbPlugProt.h"
#include "content/navigation/ContentUrl.h"
#include "content/navigation/ProtocolModule.h"
#include "controls/host/internal/ResolveReference.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pagehost {

namespace {

/// How long a read may go without news from the protocol before it is given up.
constexpr auto kStallLimit = std::chrono::seconds(30);

/// The URL layer's side of one read: it wakes the reader whenever data or the result arrives.
class ReadSink final : public navigation::IInternetProtocolSink, public navigation::IInternetBindInfo {
 public:
  HRESULT Switch(const navigation::ProtocolData&) override { return S_OK; }
  HRESULT ReportProgress(ULONG, const std::string&) override { return S_OK; }
  HRESULT ReportData(DWORD, ULONG, ULONG) override {
    Wake(false, S_OK);
    return S_OK;
  }
  HRESULT ReportResult(HRESULT result, DWORD, const std::string&) override {
    Wake(true, result);
    return S_OK;
  }
  HRESULT GetBindInfo(DWORD* bindFlags) override {
    *bindFlags = 0;
    return S_OK;
  }

  /// Waits for news or the cancel flag (polled). False when nothing came for kStallLimit.
  bool Wait(const std::atomic<bool>& cancelled) {
    std::unique_lock<std::mutex> lock(m_lock);
    const auto giveUp = std::chrono::steady_clock::now() + kStallLimit;
    while (!m_news && !cancelled.load()) {
      if (std::chrono::steady_clock::now() >= giveUp) return false;
      m_changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    m_news = false;
    return true;
  }
  /// The failure the protocol reported, or S_OK.
  HRESULT Failure() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_resulted && FAILED(m_result) ? m_result : S_OK;
  }

 private:
  void Wake(bool resulted, HRESULT result) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_news = true;
    if (resulted) {
      m_resulted = true;
      m_result = result;
    }
    m_changed.notify_all();
  }

  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_news = false;
  bool m_resulted = false;
  HRESULT m_result = S_OK;
};

/// Reads the whole of `url` through the content protocol into `bytes`. [worker thread]
HRESULT ReadWhole(const std::string& url, std::size_t maxBytes, const std::atomic<bool>& cancelled,
                  std::vector<unsigned char>& bytes) {
  navigation::CNerbPlugProt protocol;
  ReadSink sink;
  const HRESULT started = protocol.Start(url, &sink, &sink, 0);
  if (started != S_OK) {
    protocol.Terminate();
    return FAILED(started) ? started : E_FAIL;
  }
  HRESULT result = protocol.TotalSize() > maxBytes ? kFetchTooLarge : S_OK;
  unsigned char buffer[16384];
  while (result == S_OK) {
    if (cancelled.load()) {
      result = E_ABORT;
      break;
    }
    ULONG got = 0;
    const HRESULT read = protocol.Read(buffer, sizeof buffer, &got);
    if (bytes.size() + got > maxBytes) {
      result = kFetchTooLarge;
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (read == S_FALSE) break;
    if (read == navigation::E_PENDING) {
      if (FAILED(sink.Failure())) result = sink.Failure();
      else if (!sink.Wait(cancelled)) result = E_ABORT;
    } else if (read != S_OK) {
      result = FAILED(read) ? read : E_FAIL;
    }
  }
  if (result == S_OK) result = sink.Failure();
  if (result != S_OK) protocol.Abort(result);
  protocol.Terminate();
  if (result != S_OK) bytes.clear();
  return result;
}

/// A read on its way: its destruction (on the UI thread) cancels it, so the result that the
/// worker posts back is dropped there.
class NerbFetchRequest final : public FetchRequest {
 public:
  explicit NerbFetchRequest(std::shared_ptr<std::atomic<bool>> cancelled) : m_cancelled(std::move(cancelled)) {}
  ~NerbFetchRequest() override { m_cancelled->store(true); }

 private:
  std::shared_ptr<std::atomic<bool>> m_cancelled;
};

bool IsContentScheme(const std::string& url) {
  return navigation::ClassifyContentScheme(url) != navigation::ContentScheme::None;
}

} // namespace

std::string NerbContentFetcher::Resolve(const std::string& pageUrl, const std::string& address) {
  std::string combined;
  navigation::CPackageAccess* access = navigation::ProtocolPackageAccess();
  // The content protocol's own rule comes first (x-nerb references without a package take
  // the page's package); a page that is not a content page gets only the ordinary rules.
  if (IsContentScheme(pageUrl) && navigation::CombineXNerbUrl(pageUrl, address, access, combined) == S_OK)
    return combined;
  combined = internal::ResolveReference(pageUrl, address);
  return access && !combined.empty() ? navigation::WithListedGuidCase(combined, *access) : combined;
}

HRESULT NerbContentFetcher::Fetch(const std::string& address, std::size_t maxBytes, Done done,
                                  std::unique_ptr<FetchRequest>& request) {
  const std::string url = Resolve(m_pageUrl, address);
  if (url.empty()) return E_INVALIDARG;
  if (!IsContentScheme(url)) return E_ACCESSDENIED;
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  request = std::make_unique<NerbFetchRequest>(cancelled);
  QThreadPool::globalInstance()->start([url, maxBytes, cancelled, done = std::move(done)]() mutable {
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    const HRESULT result = ReadWhole(url, maxBytes, *cancelled, *bytes);
    // The application object lives as long as the UI thread; the cancel flag is read there,
    // where the request is destroyed, so a cancelled read never calls back.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [result, bytes, cancelled, done = std::move(done)] {
          if (!cancelled->load()) done(result, std::move(*bytes));
        },
        Qt::QueuedConnection);
  });
  return S_OK;
}

} // namespace pagehost
