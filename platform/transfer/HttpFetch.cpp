/*
 * Fetches one URL into a partial file, going on from the bytes already there when the server
 * confirms that the file is unchanged. FetchFile picks the offset with ResumeOffset and runs
 * Attempt, which makes one request per redirect hop, each with its own curl handle and Exchange.
 * The Exchange's callbacks judge each header block before its body arrives, then write accepted
 * bytes at the current position. A callback can only tell libcurl to stop, so the reason stays in
 * the Exchange's public fields, which Attempt reads before the curl code.
 */
#include "platform/transfer/HttpFetch.h"

#include "platform/transfer/CurlHandle.h"
#include "platform/transfer/HttpText.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {
namespace {

/// "bytes <first>-<last>/<total or *>".
struct ContentRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::uint64_t total = BG_SIZE_UNKNOWN;
};

std::optional<ContentRange> ParseContentRange(std::string_view text) {
  if (text.substr(0, 6) != "bytes ") return std::nullopt;
  text.remove_prefix(6);
  const auto dash = text.find('-');
  const auto slash = text.find('/');
  // A slash before the dash would make the length of the second number wrap around below.
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
    return std::nullopt;
  ContentRange range;
  const auto first = ParseCount(text.substr(0, dash));
  const auto last = ParseCount(text.substr(dash + 1, slash - dash - 1));
  if (!first || !last || *last < *first) return std::nullopt;
  range.first = *first;
  range.last = *last;
  const std::string_view total = text.substr(slash + 1);
  if (total != "*") {
    const auto count = ParseCount(total);
    // Positions count from 0, so the total is at least last + 1: with last 999, a total of 1000
    // passes and 999 does not.
    if (!count || *count <= *last) return std::nullopt;
    range.total = *count;
  }
  return range;
}

/// The validator If-Range can use: a strong ETag, else Last-Modified.
std::string ValidatorOf(const std::string& etag, const std::string& lastModified) {
  // If-Range needs a strong comparison, which a weak ETag ("W/...") can never pass, so such an
  // answer falls back to its date.
  if (!etag.empty() && etag.rfind("W/", 0) != 0) return "etag:" + etag;
  if (!lastModified.empty()) return "date:" + lastModified;
  return {};
}

// Both prefixes, "etag:" and "date:", are five characters long. A shorter validator would make
// substr throw; Attempt calls this only for an offset above 0, which ResumeOffset gives only when
// there is a validator. The view points into `validator`.
std::string_view IfRangeValue(const std::string& validator) {
  return std::string_view(validator).substr(5);
}

/// State of one request (one URL) of an attempt.
class Exchange {
 public:
  // Keeps references to the request and the observer, so both must outlive the transfer. The stall
  // clock starts here, so waiting for the connection and the first header counts too.
  Exchange(int fd, std::uint64_t offset, const FetchRequest& request, FetchObserver& observer,
           std::chrono::milliseconds stallTime)
      : m_fd(fd), m_offset(offset), m_request(request), m_observer(observer),
        m_stallTime(stallTime), m_lastActive(std::chrono::steady_clock::now()) {}

  /// Set when the answer was judged and the transfer must end with it.
  std::optional<FetchResult> verdict;
  long status = 0;
  bool redirect = false;
  // Until Accept sets this, Body drops whatever arrives.
  bool accepted = false;
  std::uint64_t position = 0;  ///< bytes now in the partial file
  std::uint64_t bytesTotal = BG_SIZE_UNKNOWN;
  bool restart = false;        ///< the file changed: start again from 0 without a range
  bool stalled = false;        ///< nothing arrived for the stall time

  std::uint64_t Offset() const { return m_offset; }

  // Returning less than was handed over makes libcurl end the transfer with CURLE_WRITE_ERROR.
  // Judge has set restart or verdict by then, so Attempt still learns the real reason.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    return static_cast<Exchange*>(self)->Header(std::string_view(data, size * count)) ? size * count
                                                                                      : 0;
  }
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    return static_cast<Exchange*>(self)->Body(data, size * count) ? size * count : 0;
  }
  // libcurl calls this also while no data moves, so a stall is noticed here. A stall and a stop by
  // the observer both end in CURLE_ABORTED_BY_CALLBACK; only the stalled flag tells them apart.
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* exchange = static_cast<Exchange*>(self);
    if (exchange->Stalled()) return 1;
    return exchange->m_observer.OnProgress(exchange->position) ? 0 : 1;
  }

 private:
  /// True once nothing arrived for the stall time. libcurl's own low-speed check averages
  /// over several seconds, so a burst before the stall would hide it that long.
  bool Stalled() {
    const auto now = std::chrono::steady_clock::now();
    // Header and Body just raise the counter; the clock moves at the first progress call that sees
    // a new count. With a stall time of 30 s and the last data noticed at 12 s, the first call at
    // or after 42 s reports the stall.
    if (m_activity != m_activitySeen) {
      m_activitySeen = m_activity;
      m_lastActive = now;
    } else if (now - m_lastActive >= m_stallTime) {
      stalled = true;
    }
    return stalled;
  }

  bool Header(std::string_view line) {
    ++m_activity;
    const HeaderLine header = ReadHeaderLine(line);
    if (header.kind == HeaderLine::Kind::Status) {
      status = header.status;
      // A status line opens a new header block, such as the real answer after a 100. Fields of the
      // earlier block must not be judged together with the new status.
      m_etag.clear();
      m_lastModified.clear();
      m_contentRange.clear();
      m_contentLength.reset();
      return true;
    }
    if (header.kind == HeaderLine::Kind::End) return Judge();
    // The value points into the line libcurl lent for this call, so it is copied. If a field is
    // repeated, the last one wins; a length that is not a plain count leaves the size unknown.
    if (header.name == "etag") m_etag = header.value;
    if (header.name == "last-modified") m_lastModified = header.value;
    if (header.name == "content-range") m_contentRange = header.value;
    if (header.name == "content-length") m_contentLength = ParseCount(header.value);
    return true;
  }

  FetchResult Result(FetchOutcome outcome, HRESULT code, BG_ERROR_CONTEXT context) const {
    FetchResult result;
    result.outcome = outcome;
    result.code = code;
    result.context = context;
    return result;
  }

  /// Decides at the end of the headers what the answer means; false ends the transfer.
  bool Judge() {
    // An interim answer: the final one follows in the same transfer with its own status line.
    if (status == 100) return true;
    // The transfer is left to finish, and Attempt then decides whether to follow. A 304 names no
    // new address and ends below as a fatal error.
    if (status >= 300 && status < 400 && status != 304) {
      redirect = true;
      return true;
    }
    const std::string validator = ValidatorOf(m_etag, m_lastModified);
    if (status == 200) {
      // The whole file: the server ignored the range, or If-Range found the file changed.
      m_offset = 0;
      // The old bytes must go before the first write: a new file of 300 bytes over an old 500
      // would otherwise keep 200 stale bytes at its end.
      if (ftruncate(m_fd, 0) != 0) return Refuse(Result(FetchOutcome::Fatal, E_FAIL, BG_ERROR_CONTEXT_LOCAL_FILE));
      bytesTotal = m_contentLength.value_or(BG_SIZE_UNKNOWN);
      return Accept(validator);
    }
    if (status == 206) {
      const auto range = ParseContentRange(m_contentRange);
      // The request asks for everything from the offset on, so the answer must start there and
      // reach the last byte. At offset 400, "bytes 400-999/1000" with a Content-Length of 600
      // fits; "bytes 400-799/1000" does not.
      const bool fits = range && range->first == m_offset &&
                        (range->total == BG_SIZE_UNKNOWN || range->last + 1 == range->total) &&
                        (!m_contentLength || *m_contentLength == range->last - range->first + 1);
      if (!fits) {
        return Refuse(Result(FetchOutcome::Fatal, BG_E_INVALID_SERVER_RESPONSE,
                             BG_ERROR_CONTEXT_REMOTE_FILE));
      }
      // Checked even though If-Range was sent, because appending to bytes of another version would
      // mix two files. A total of "*" where the size was known before also counts as changed.
      const bool changed =
          validator != m_request.validator ||
          (m_request.bytesTotal != BG_SIZE_UNKNOWN && range->total != m_request.bytesTotal);
      // At offset 0 there are no old bytes to mix with, so a new validator is simply taken over.
      // Both restart cases need an offset above 0, so a request from 0 cannot ask for another
      // restart.
      if (m_offset > 0 && changed) {
        restart = true;
        return false;
      }
      bytesTotal = range->total;
      return Accept(validator);
    }
    // The range starts beyond the end of the file, for example offset 999 when the server's file
    // now has 500 bytes.
    if (status == 416 && m_offset > 0) {
      restart = true;
      return false;
    }
    // Server errors, a request timeout (408) and too many requests (429) may pass with time; other
    // codes would likely come back the same.
    const bool transient = status >= 500 || status == 408 || status == 429;
    return Refuse(Result(transient ? FetchOutcome::Transient : FetchOutcome::Fatal,
                         BgHttpError(status), BG_ERROR_CONTEXT_REMOTE_FILE));
  }

  // Runs before the first body byte, so position is right for the first write and the observer
  // knows validator, size and offset before the data comes.
  bool Accept(const std::string& validator) {
    accepted = true;
    position = m_offset;
    m_observer.OnAccepted(validator, bytesTotal, m_offset);
    return true;
  }

  bool Refuse(FetchResult result) {
    verdict = result;
    return false;
  }

  bool Body(const char* data, size_t size) {
    ++m_activity;
    if (!accepted) return true;  // the body of a redirect: not ours
    while (size > 0) {
      // pwrite names the place itself, so the descriptor's own file position plays no part. It may
      // write less than asked; the loop goes on with the rest.
      const ssize_t written = pwrite(m_fd, data, size, static_cast<off_t>(position));
      if (written <= 0) {
        verdict = Result(FetchOutcome::Fatal, E_FAIL, BG_ERROR_CONTEXT_LOCAL_FILE);
        return false;
      }
      position += static_cast<std::uint64_t>(written);
      data += written;
      size -= static_cast<size_t>(written);
    }
    return true;
  }

  int m_fd;
  std::uint64_t m_offset;
  const FetchRequest& m_request;
  FetchObserver& m_observer;
  std::string m_etag;
  std::string m_lastModified;
  std::string m_contentRange;
  std::optional<std::uint64_t> m_contentLength;
  std::chrono::milliseconds m_stallTime;
  std::chrono::steady_clock::time_point m_lastActive;
  std::uint64_t m_activity = 0;
  std::uint64_t m_activitySeen = 0;
};

FetchResult Failure(FetchOutcome outcome, HRESULT code, BG_ERROR_CONTEXT context) {
  FetchResult result;
  result.outcome = outcome;
  result.code = code;
  result.context = context;
  return result;
}

// Attempt asks here only after restart, stalled and verdict, so an abort by callback means that
// the observer wanted to stop. Codes not listed, such as a failed name lookup or a connection
// closed early, count as transient.
FetchResult FromCurlError(CURLcode code) {
  switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
      return Failure(FetchOutcome::Aborted, E_ABORT, BG_ERROR_CONTEXT_NONE);
    case CURLE_OPERATION_TIMEDOUT:
      return Failure(FetchOutcome::Transient, BG_E_STALLED, BG_ERROR_CONTEXT_GENERAL_TRANSPORT);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
      return Failure(FetchOutcome::Fatal, BG_E_CERTIFICATE_REFUSED,
                     BG_ERROR_CONTEXT_GENERAL_TRANSPORT);
    case CURLE_UNSUPPORTED_PROTOCOL:
      return Failure(FetchOutcome::Fatal, BG_E_PROTOCOL_NOT_AVAILABLE, BG_ERROR_CONTEXT_REMOTE_FILE);
    case CURLE_URL_MALFORMAT:
      return Failure(FetchOutcome::Fatal, E_INVALIDARG, BG_ERROR_CONTEXT_REMOTE_FILE);
    case CURLE_WRITE_ERROR:
      return Failure(FetchOutcome::Fatal, E_FAIL, BG_ERROR_CONTEXT_LOCAL_FILE);
    default:
      return Failure(FetchOutcome::Transient, BG_E_NETWORK_FAILURE,
                     BG_ERROR_CONTEXT_GENERAL_TRANSPORT);
  }
}

/// The offset the partial file continues from: its size when the server's validator is known,
/// else 0. A file that seems whole re-reads its last byte, so the answer still proves it.
std::uint64_t ResumeOffset(int fd, const FetchRequest& request) {
  struct stat info {};
  if (request.validator.empty() || fstat(fd, &info) != 0) return 0;
  auto size = static_cast<std::uint64_t>(info.st_size);
  if (request.bytesTotal != BG_SIZE_UNKNOWN && size >= request.bytesTotal) {
    // With all 1000 of 1000 bytes present the offset is 999, and "bytes 999-999/1000" is the
    // answer that fits. Asking from 1000 would only bring a 416. A known size of 0 has no last
    // byte to ask for, so the offset is 0.
    size = request.bytesTotal > 0 ? request.bytesTotal - 1 : 0;
  }
  return size;
}

/// One attempt from `offset`; `restart` tells the caller to try once more from 0.
FetchResult Attempt(int fd, std::uint64_t offset, const FetchRequest& request,
                    const ServiceSettings& settings, FetchObserver& observer, bool& restart) {
  restart = false;
  // Makes the file end exactly where the new data begins. This drops the last byte of a file that
  // seems whole, and everything when the offset is 0.
  if (ftruncate(fd, static_cast<off_t>(offset)) != 0) {
    return Failure(FetchOutcome::Fatal, E_FAIL, BG_ERROR_CONTEXT_LOCAL_FILE);
  }
  std::string url = request.url;
  // The loop has no limit of its own: MayFollowRedirect gets the number of redirects already
  // followed, 0 at the first one, and its refusal ends the chain.
  for (int redirects = 0;; ++redirects) {
    // Declared before the handle, so it is destroyed after it; the handle refers to this list
    // during the transfer.
    CurlHeaderList headers;
    // Each hop sends the range again, since the final server is the one that must honour it. From
    // offset 0 a plain request goes out.
    if (offset > 0) {
      const std::string lines[] = {"Range: bytes=" + std::to_string(offset) + "-",
                                   "If-Range: " + std::string(IfRangeValue(request.validator))};
      for (const std::string& line : lines) {
        if (!AppendHeader(headers, line)) {
          return Failure(FetchOutcome::Transient, E_OUTOFMEMORY, BG_ERROR_CONTEXT_GENERAL_QUEUE_MANAGER);
        }
      }
    }
    CurlPtr curl = OpenCurlHandle({.url = url,
                                   .caFile = settings.caFile,
                                   .redirects = RedirectHandling::ByCaller,
                                   .userAgent = "Zolm background transfer",
                                   .connectTimeoutMs = static_cast<long>(settings.stallTime.count()),
                                   .headers = &headers});
    if (!curl) return Failure(FetchOutcome::Transient, E_OUTOFMEMORY, BG_ERROR_CONTEXT_GENERAL_QUEUE_MANAGER);
    // A new Exchange per hop, so that status, validator and the redirect flag of one answer do not
    // reach the next.
    Exchange exchange(fd, offset, request, observer, settings.stallTime);
    CURL* c = curl.get();
    RouteCallbacks(c, exchange);

    const CURLcode code = curl_easy_perform(c);
    // The order of these checks matters. A restart or refusal shows up in `code` as a write error
    // and a stall as an abort, so the Exchange's own reasons come first.
    if (exchange.restart) {
      restart = true;
      return Failure(FetchOutcome::Transient, BG_E_INVALID_SERVER_RESPONSE, BG_ERROR_CONTEXT_REMOTE_FILE);
    }
    if (exchange.stalled) {
      return Failure(FetchOutcome::Transient, BG_E_STALLED, BG_ERROR_CONTEXT_GENERAL_TRANSPORT);
    }
    if (exchange.verdict) return *exchange.verdict;
    if (code != CURLE_OK) return FromCurlError(code);
    if (exchange.redirect) {
      char* next = nullptr;
      curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
      // A 3xx answer without a Location leaves nowhere to go.
      if (next == nullptr) {
        return Failure(FetchOutcome::Fatal, BgHttpError(exchange.status), BG_ERROR_CONTEXT_REMOTE_FILE);
      }
      // The string belongs to the curl handle, which is destroyed when the loop continues, so it
      // is copied.
      const std::string target = next;
      if (!MayFollowRedirect(url, target, redirects)) {
        return Failure(FetchOutcome::Fatal, BG_E_REDIRECT_REFUSED, BG_ERROR_CONTEXT_REMOTE_FILE);
      }
      url = target;
      continue;
    }
    // The transfer ended without an error, but no header block was accepted or was a redirect.
    if (!exchange.accepted) {
      return Failure(FetchOutcome::Transient, BG_E_NETWORK_FAILURE, BG_ERROR_CONTEXT_GENERAL_TRANSPORT);
    }
    // Resuming at 400 of 1000, the 600 new bytes must bring position to 1000. When the size is
    // unknown this check is skipped, and the end of the body counts as the end of the file.
    if (exchange.bytesTotal != BG_SIZE_UNKNOWN && exchange.position != exchange.bytesTotal) {
      // The body ended before the announced size.
      return Failure(FetchOutcome::Transient, BG_E_NETWORK_FAILURE, BG_ERROR_CONTEXT_GENERAL_TRANSPORT);
    }
    // Done promises data that is flushed to disk, so a failed flush fails the attempt.
    if (fsync(fd) != 0) return Failure(FetchOutcome::Fatal, E_FAIL, BG_ERROR_CONTEXT_LOCAL_FILE);
    // Reports the final count; a wish to stop no longer matters because the file is whole, so the
    // answer is ignored.
    observer.OnProgress(exchange.position);
    FetchResult done;
    done.outcome = FetchOutcome::Done;
    done.bytesTotal = exchange.position;
    return done;
  }
}

} // namespace

// "/data/a.iso" becomes "/data/.a.iso.partial", and a bare "a.iso" becomes ".a.iso.partial". The
// folder keeps its slash, so the parts can simply be joined.
std::string PartialPathOf(const std::string& localName) {
  const auto slash = localName.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : localName.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? localName : localName.substr(slash + 1);
  return folder + "." + name + ".partial";
}

bool IsTransferUrl(const std::string& url) {
  const std::string lower = LowerAscii(url.substr(0, 8));
  std::size_t hostStart = 0;
  if (lower.rfind("http://", 0) == 0) {
    hostStart = 7;
  } else if (lower.rfind("https://", 0) == 0) {
    hostStart = 8;
  } else {
    return false;
  }
  return url.size() > hostStart && url[hostStart] != '/' &&
         std::none_of(url.begin(), url.end(), [](char c) {
           return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
         });
}

FetchResult FetchFile(const FetchRequest& request, const ServiceSettings& settings,
                      FetchObserver& observer) {
  if (!IsTransferUrl(request.url)) {
    return Failure(FetchOutcome::Fatal, BG_E_PROTOCOL_NOT_AVAILABLE, BG_ERROR_CONTEXT_REMOTE_FILE);
  }
  // Opened without O_TRUNC, because the bytes already there are what a resume builds on.
  // O_NOFOLLOW makes the open fail if the name is a symbolic link, and a newly created file is for
  // its owner only.
  const int fd = open(request.partialPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Failure(FetchOutcome::Fatal, E_FAIL, BG_ERROR_CONTEXT_LOCAL_FILE);
  bool restart = false;
  FetchResult result = Attempt(fd, ResumeOffset(fd, request), request, settings, observer, restart);
  if (restart) {
    // The file changed on the server since the earlier attempt: fetch it whole, once.
    FetchRequest fresh = request;
    // Without the old validator and size, the second attempt has nothing from the earlier version
    // to compare with.
    fresh.validator.clear();
    fresh.bytesTotal = BG_SIZE_UNKNOWN;
    result = Attempt(fd, 0, fresh, settings, observer, restart);
  }
  close(fd);
  return result;
}

} // namespace transfer
