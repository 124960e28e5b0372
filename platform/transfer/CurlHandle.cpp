#include "platform/transfer/CurlHandle.h"

#include "platform/transfer/HttpFetch.h"
#include "platform/transfer/HttpText.h"

namespace transfer {

CurlPtr OpenCurlHandle(const std::string& url, const std::string& caFile, RedirectHandling redirects) {
  InitCurlOnce();
  CurlPtr curl(curl_easy_init());
  if (!curl) return curl;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
  if (redirects == RedirectHandling::Follow) {
    // libcurl checks the protocol of every hop against one list, so the list that the first
    // address allows keeps an https request on https.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, IsHttpsUrl(url) ? "https" : "http,https");
  } else {
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  }
  return curl;
}

CurlPtr OpenCurlHandle(const CurlRequest& request) {
  CurlPtr curl = OpenCurlHandle(request.url, request.caFile, request.redirects);
  if (!curl) return curl;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  if (request.headers && *request.headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, request.headers->get());
  return curl;
}

bool AppendHeader(CurlHeaderList& headers, const std::string& line) {
  curl_slist* list = curl_slist_append(headers.get(), line.c_str());
  if (list == nullptr) return false;
  // The list grew in place (or was made): the returned head now owns every line.
  (void)headers.release();
  headers.reset(list);
  return true;
}

bool MayFollowRedirect(const std::string& from, const std::string& to, int hopsSoFar) {
  return hopsSoFar < kMaxRedirects && IsTransferUrl(to) && (!IsHttpsUrl(from) || IsHttpsUrl(to));
}

} // namespace transfer
