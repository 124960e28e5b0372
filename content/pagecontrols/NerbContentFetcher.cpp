#include "content/pagecontrols/NerbContentFetcher.h"

#include "content/pathwarden/ContentUrl.h"
#include "content/pathwarden/ProtocolModule.h"
#include "content/pathwarden/ProtocolReader.h"
#include "content/pagecontrols/internal/ResolveReference.h"

#include <QCoreApplication>

#include <mutex>

namespace pagehost {

namespace {

/// One read through the content protocol. Its bytes and end may arrive on the protocol's
/// read-ahead thread; the end is handed to the UI thread, where the callback runs unless the
/// request was cancelled meanwhile.
class LimitedRead final : public pathwarden::ProtocolReader, public std::enable_shared_from_this<LimitedRead> {
 public:
  LimitedRead(std::size_t maxBytes, ContentFetcher::Done done) : m_maxBytes(maxBytes), m_done(std::move(done)) {}
  ~LimitedRead() override { Stop(); }

  /// Called on the UI thread: no callback runs after it.
  void Cancel() {
    m_cancelled = true;
    Stop();
  }

 private:
  void OnContentType(const std::string&) override {}
  void OnBytes(const char* bytes, std::size_t size) override {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_tooLarge) return;
    if (m_bytes.size() + size > m_maxBytes) {
      // The rest is not kept: the read ends as too large.
      m_tooLarge = true;
      m_bytes.clear();
      return;
    }
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
  }
  void OnEnd(HRESULT result) override {
    std::vector<unsigned char> bytes;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_tooLarge) result = kFetchTooLarge;
      if (result == S_OK) bytes.swap(m_bytes);
    }
    // The application object lives as long as the UI thread; the read is kept alive until
    // the result has been handed over there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = shared_from_this(), result, bytes = std::move(bytes)]() mutable {
          if (!self->m_cancelled) self->m_done(result, std::move(bytes));
        },
        Qt::QueuedConnection);
  }

  std::size_t m_maxBytes;
  ContentFetcher::Done m_done;
  std::mutex m_lock;
  std::vector<unsigned char> m_bytes;
  bool m_tooLarge = false;
  bool m_cancelled = false;  // set and read on the UI thread only
};

class NerbFetchRequest final : public FetchRequest {
 public:
  explicit NerbFetchRequest(std::shared_ptr<LimitedRead> read) : m_read(std::move(read)) {}
  ~NerbFetchRequest() override { m_read->Cancel(); }

 private:
  std::shared_ptr<LimitedRead> m_read;
};

bool IsContentScheme(const std::string& url) {
  return pathwarden::ClassifyContentScheme(url) != pathwarden::ContentScheme::None;
}

} // namespace

std::string NerbContentFetcher::Resolve(const std::string& pageUrl, const std::string& address) {
  std::string combined;
  navigation::CPackageAccess* access = pathwarden::ProtocolPackageAccess();
  // The content protocol's own rule comes first (x-nerb references without a package take
  // the page's package); a page that is not a content page gets only the ordinary rules.
  if (IsContentScheme(pageUrl) && pathwarden::CombineXNerbUrl(pageUrl, address, access, combined) == S_OK)
    return combined;
  combined = internal::ResolveReference(pageUrl, address);
  return access && !combined.empty() ? pathwarden::WithListedGuidCase(combined, *access) : combined;
}

HRESULT NerbContentFetcher::Fetch(const std::string& address, std::size_t maxBytes, Done done,
                                  std::unique_ptr<FetchRequest>& request) {
  const std::string url = Resolve(address);
  if (url.empty()) return E_INVALIDARG;
  if (!IsContentScheme(url)) return E_ACCESSDENIED;
  auto read = std::make_shared<LimitedRead>(maxBytes, std::move(done));
  // A failure to start is reported through OnEnd as well, so it arrives like any other end.
  read->Start(url);
  request = std::make_unique<NerbFetchRequest>(std::move(read));
  return S_OK;
}

} // namespace pagehost
