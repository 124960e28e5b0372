#include "content/download/HttpSession.h"

#include "content/download/DownloadError.h"
#include "platform/com/WideText.h"
#include "platform/transfer/CurlHandle.h"
#include "platform/transfer/HttpText.h"
#include "shared/settings/Settings.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace download {
namespace {

constexpr long kConnectTimeoutMs = 20000;
constexpr long kPieceBytes = 4096;

std::chrono::milliseconds ReceiveTimeout() {
  const std::string text = settings::ReadSettingText(kDownloadSettingsSection, kReceiveTimeoutValue,
                                           std::to_string(kDefaultReceiveTimeoutSeconds));
  double seconds = kDefaultReceiveTimeoutSeconds;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (ec != std::errc() || seconds <= 0) seconds = kDefaultReceiveTimeoutSeconds;
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

} // namespace

/// One request's state, seen by libcurl's callbacks.
struct CHttpSession::Exchange {
  Exchange(CHttpSession& owner, CHttpTarget& into, bool takeHeaders)
      : session(owner), target(into), readHeaders(takeHeaders) {}

  CHttpSession& session;
  CHttpTarget& target;
  bool readHeaders;
  long status = 0;
  std::optional<std::uint64_t> contentLength;
  std::optional<std::time_t> lastModified;
  HRESULT failure = S_OK;   ///< set when a callback failed the transfer
  HRESULT stop = S_OK;      ///< set when the progress sink stopped it
  bool started = false;     ///< the final answer's headers were taken
  std::uint64_t activity = 0;
  std::uint64_t activitySeen = 0;
  std::chrono::steady_clock::time_point lastActive = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point pieceStart = std::chrono::steady_clock::now();
  bool stalled = false;

  bool Header(std::string_view line) {
    ++activity;
    const transfer::HeaderLine header = transfer::ReadHeaderLine(line);
    if (header.kind == transfer::HeaderLine::Kind::Status) {
      status = header.status;
      contentLength.reset();
      lastModified.reset();
      return true;
    }
    if (header.kind == transfer::HeaderLine::Kind::End) return EndOfHeaders();
    if (header.name == "content-length") contentLength = transfer::ParseCount(header.value);
    if (header.name == "last-modified") {
      const std::time_t time = curl_getdate(std::string(header.value).c_str(), nullptr);
      if (time != -1) lastModified = time;
    }
    return true;
  }

  bool EndOfHeaders() {
    if (status == 100 || (status >= 300 && status < 400 && status != 304)) return true;  // redirect
    if (!readHeaders) {
      started = true;
      return true;
    }
    target.SetStatus(status);
    if (status == 304) {
      started = true;
      return true;
    }
    if (status != 200 || !contentLength) return Fail(E_FAIL);
    target.Begin(*contentLength);
    session.m_totalBytes += *contentLength;
    if (lastModified) target.SetLastModified(*lastModified);
    started = true;
    return true;
  }

  bool Body(const char* data, std::size_t size) {
    ++activity;
    if (!started) return true;  // the body of a redirect
    target.Write(data, size);
    session.m_bytesDone += size;
    const auto now = std::chrono::steady_clock::now();
    session.m_elapsed += now - pieceStart;
    pieceStart = now;
    if (session.m_progress) {
      const HRESULT result = session.ReportProgress(target);
      if (result != S_OK) {
        stop = result;
        return false;
      }
    }
    return true;
  }

  bool Fail(HRESULT code) {
    failure = code;
    return false;
  }

  /// True once nothing arrived for the receive time-out.
  bool Stalled() {
    const auto now = std::chrono::steady_clock::now();
    if (activity != activitySeen) {
      activitySeen = activity;
      lastActive = now;
    } else if (now - lastActive >= session.m_receiveTimeout) {
      stalled = true;
    }
    return stalled;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    return Guarded(self, [&](Exchange& e) { return e.Header(std::string_view(data, size * count)); })
               ? size * count
               : 0;
  }
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    return Guarded(self, [&](Exchange& e) { return e.Body(data, size * count); }) ? size * count : 0;
  }
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Exchange*>(self)->Stalled() ? 1 : 0;
  }

  /// Runs a callback's work; a raised error ends the transfer with its code (libcurl's
  /// callbacks must not throw).
  template <class F>
  static bool Guarded(void* self, F&& work) {
    auto& exchange = *static_cast<Exchange*>(self);
    try {
      return work(exchange);
    } catch (const DownloadError& error) {
      return exchange.Fail(error.Code());
    } catch (...) {
      return exchange.Fail(E_OUTOFMEMORY);
    }
  }
};

CHttpSession::CHttpSession()
    : m_receiveTimeout(ReceiveTimeout()),
      m_userAgent(BuildUserAgent()),
      m_acceptLanguage(web::UserAcceptLanguage()) {}

HRESULT CHttpSession::ReportProgress(const CHttpTarget& target) {
  LONG percent = -1;
  if (m_totalBytes > 0) {
    percent = m_bytesDone >= m_totalBytes ? 100 : static_cast<LONG>(m_bytesDone * 100 / m_totalBytes);
  }
  LONG secondsLeft = -1;
  const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(m_elapsed).count();
  if (percent > 0 && elapsedMs > 0) {
    secondsLeft = static_cast<LONG>((100 - percent) * elapsedMs / (percent * 1000LL));
  }
  const std::wstring description = com::FromUtf8(target.Description());
  const auto clamp = [](std::uint64_t value) {
    return static_cast<LONG>(std::min<std::uint64_t>(value, 0x7FFFFFFF));
  };
  return m_progress->OnNotify(description.empty() ? nullptr : description.c_str(), percent,
                              secondsLeft, clamp(m_bytesDone), clamp(m_totalBytes));
}

HRESULT CHttpSession::Transfer(CHttpTarget& target, bool head, bool readHeaders) {
  const std::string caFile = settings::ReadSettingText(kDownloadSettingsSection, kCaFileValue, "");
  transfer::CurlHeaderList headers;
  for (const std::string& line :
       {std::string("Pragma: no-cache"), std::string("Cache-Control: no-cache"),
        std::string("Accept: */*"),
        m_acceptLanguage.empty() ? std::string() : "Accept-Language: " + m_acceptLanguage}) {
    if (!line.empty() && !transfer::AppendHeader(headers, line)) RaiseError(E_OUTOFMEMORY);
  }
  transfer::CurlPtr curl = transfer::OpenCurlHandle({.url = target.Url(),
                                                     .caFile = caFile,
                                                     .redirects = transfer::RedirectHandling::Follow,
                                                     .userAgent = m_userAgent,
                                                     .connectTimeoutMs = kConnectTimeoutMs,
                                                     .headers = &headers});
  if (!curl) RaiseError(E_UNEXPECTED);
  Exchange exchange(*this, target, readHeaders);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kPieceBytes);
  if (head) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  transfer::RouteCallbacks(c, exchange);

  const CURLcode code = curl_easy_perform(c);
  if (exchange.failure != S_OK) RaiseError(exchange.failure);
  if (exchange.stop != S_OK) return exchange.stop;
  // Any other failure, a stall, a short body or a refused redirect included.
  if (code != CURLE_OK || exchange.stalled || !exchange.started) RaiseError(E_FAIL);
  if (readHeaders && !head && target.Status() == 200 && exchange.contentLength &&
      target.Received() != *exchange.contentLength) {
    RaiseError(E_FAIL);
  }
  return S_OK;
}

HRESULT CHttpSession::Run() {
  m_totalBytes = 0;
  m_bytesDone = 0;
  m_elapsed = {};
  HRESULT result = S_OK;
  if (m_targets.size() > 1 && m_progress) {
    for (CHttpTarget* target : m_targets) Transfer(*target, true, true);
    for (CHttpTarget* target : m_targets) {
      if (result != S_OK) break;
      if (target->Status() != 200) continue;
      result = Transfer(*target, false, false);
      target->End();
    }
  } else {
    for (CHttpTarget* target : m_targets) {
      if (result != S_OK) break;
      result = Transfer(*target, false, true);
      target->End();
    }
  }
  return result;
}

} // namespace download
