#pragma once
// The libcurl easy handle that every HTTP client of ours starts from (the transfer service,
// the download manager's requests, the package server's queries), so that all of them speak
// only http and https, verify TLS peers against the same kind of trust store and take
// redirects under one rule.

#include <curl/curl.h>

#include <memory>
#include <string>

namespace transfer {

/// The most redirects one request follows.
inline constexpr int kMaxRedirects = 5;

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;

struct CurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
/// A list of request header lines for CURLOPT_HTTPHEADER.
using CurlHeaderList = std::unique_ptr<curl_slist, CurlListDeleter>;

/// Appends `line` ("Name: value") to `headers`. False, with `headers` as it was, when libcurl
/// has no memory for it. [any thread]
bool AppendHeader(CurlHeaderList& headers, const std::string& line);

/// Who follows redirects.
enum class RedirectHandling {
  Follow,    ///< libcurl follows them under the redirect rule (judged from `url`'s scheme)
  ByCaller,  ///< libcurl stops at a redirect answer; the caller follows it if MayFollowRedirect
};

/// A new easy handle for `url`, libcurl started first, with what all our clients share: the
/// http and https protocols only; TLS peer and host verification on; `caFile` as the trusted
/// certificates when it is not empty (else the system's store); no signals; redirects as
/// `redirects` says. Null when libcurl cannot make a handle. [any thread]
CurlPtr OpenCurlHandle(const std::string& url, const std::string& caFile, RedirectHandling redirects);

/// What a request of ours says beyond the address: who asks, how long it waits for the
/// connection, and its extra header lines (held by the caller until the transfer ends).
struct CurlRequest {
  std::string url;
  std::string caFile;
  RedirectHandling redirects = RedirectHandling::Follow;
  std::string userAgent;
  long connectTimeoutMs = 0;
  const CurlHeaderList* headers = nullptr;
};

/// A handle as the other OpenCurlHandle makes it, with the user agent, the connection
/// time-out and the header lines of `request` set. Null when libcurl cannot make a handle.
/// [any thread]
CurlPtr OpenCurlHandle(const CurlRequest& request);

/// Hands libcurl's header, body and progress callbacks of `curl` to `exchange`, whose type
/// has static OnHeader, OnBody and OnProgress taking it as their user pointer. [any thread]
template <class Exchange>
void RouteCallbacks(CURL* curl, Exchange& exchange) {
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Exchange::OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Exchange::OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Exchange::OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
}

/// The redirect rule: a redirect from `from` to `to`, after `hopsSoFar` others, may be followed
/// when it is one of at most kMaxRedirects, goes to an http or https address, and does not go
/// from https down to http. [any thread]
bool MayFollowRedirect(const std::string& from, const std::string& to, int hopsSoFar);

} // namespace transfer
