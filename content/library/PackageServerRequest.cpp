/*
 * Looks up a package's price in one blocking HTTP GET. GetPackagePriceText builds the URL from the
 * configured base address and the escaped code, HttpGetToBuffer collects the answer in m_buffer
 * through the libcurl callback OnBody, and ParsePriceXml picks the price out of that text. The
 * buffer belongs to the object and is reset by the next transfer, so one object cannot serve two
 * lookups at once.
 */
#include "content/library/PackageServerRequest.h"

#include "content/download/HttpSession.h"
#include "content/library/LibraryText.h"
#include "content/schema/CSchemaNode.h"
#include "content/schema/XPathSelect.h"
#include "content/schema/XmlDocument.h"
#include "content/web/WebClient.h"
#include "platform/transfer/CurlHandle.h"
#include "shared/settings/Settings.h"

#include <curl/curl.h>

#include <exception>

namespace library {

namespace {

constexpr long kPieceBytes = 4095;
constexpr char kPriceQuery[] = "/service/index.html?action=getPackageAttribute&packagecode=";

size_t OnBody(char* data, size_t size, size_t count, void* buffer) {
  // An exception must not unwind through libcurl's C code. Returning 0 for a piece that holds
  // bytes makes libcurl end the transfer with a write error, which HttpGetToBuffer turns into -1.
  try {
    static_cast<GrowableByteBuffer*>(buffer)->Append(data, size * count);
    return size * count;
  } catch (...) {
    return 0;
  }
}

/// Ends the transfer once the abort flag is set.
int OnTransferProgress(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero result makes libcurl break off, so an aborted lookup ends like a failed one, with an
  // empty price.
  return static_cast<const std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

/// The code percent-encoded for the query, so that it cannot change the request.
std::string EscapedCode(const std::u16string& code) {
  // Escaping works on the UTF-8 bytes: "A&B" becomes "A%26B", so the ampersand cannot start
  // another query parameter.
  const std::string utf8 = Utf8(code);
  char* escaped = curl_easy_escape(nullptr, utf8.c_str(), static_cast<int>(utf8.size()));
  if (escaped == nullptr) {
    throw std::bad_alloc();
  }
  std::string text(escaped);
  curl_free(escaped);
  return text;
}

} // namespace

PackageServerRequest::PackageServerRequest(std::chrono::milliseconds timeout, const std::atomic<bool>* abort)
    : m_timeout(timeout), m_abort(abort) {}

std::u16string PackageServerRequest::GetPackagePriceText(const std::u16string& packageCode) {
  std::string base = settings::ReadSettingText(kInstallationSection, kWebServiceBaseUrlValue, "");
  // kPriceQuery brings its own leading slash, so a base ending in "//" loses both. A base of
  // slashes alone ends up empty and counts as not configured.
  while (!base.empty() && base.back() == '/') {
    base.pop_back();
  }
  if (base.empty()) {
    return {};
  }
  if (HttpGetToBuffer(base + kPriceQuery + EscapedCode(packageCode)) != 0) {
    return {};
  }
  // The answer's bytes up to its first zero byte go to the parser unchanged, which decodes
  // them by the document's own encoding declaration.
  return ParsePriceXml(m_buffer.TerminatedText());
}

// Trust the buffer only after a result of 0, since a transfer that fails midway leaves the pieces
// received so far in it.
int PackageServerRequest::HttpGetToBuffer(const std::string& url) {
  if (!web::IsInternetOnline()) {
    return -1;
  }
  m_buffer.Reset();
  const std::string caFile =
      settings::ReadSettingText(download::kDownloadSettingsSection, download::kCaFileValue, "");
  transfer::CurlPtr curl = transfer::OpenCurlHandle(url, caFile, transfer::RedirectHandling::Follow);
  if (!curl) {
    return -1;
  }
  // libcurl does not copy the header list, so it has to live until curl_easy_perform has returned.
  transfer::CurlHeaderList headers;
  const std::string language = web::UserAcceptLanguage();
  for (const std::string& line : {std::string("Pragma: no-cache"),
                                  std::string("Cache-Control: no-cache"),
                                  language.empty() ? std::string() : "Accept-Language: " + language}) {
    // The empty line stands for an unknown language and is skipped, which leaves Accept-Language
    // out of the request.
    if (!line.empty() && !transfer::AppendHeader(headers, line)) {
      return -1;
    }
  }
  const std::string userAgent = web::BuildUserAgent();
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent.c_str());
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeout.count()));
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kPieceBytes);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &m_buffer);
  if (m_abort != nullptr) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnTransferProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(m_abort));
    // libcurl leaves progress calls off by default; without this option the abort flag would not
    // be looked at.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  if (curl_easy_perform(c) != CURLE_OK) {
    return -1;
  }
  // CURLE_OK says just that an answer arrived. A 404 page gets this far too and is turned down by
  // its status.
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  return status == 200 ? 0 : -1;
}

std::u16string PackageServerRequest::ParsePriceXml(const std::string& answer) {
  try {
    const schema::XmlDocumentPtr document = schema::XmlDocument::Parse(answer, "price");
    xmlNodePtr root = xmlDocGetRootElement(document->Get());
    if (root == nullptr) {
      return {};
    }
    // The display price wins when both are present and is returned as it stands. With a USD price
    // of 5.49 alone the result is "$5.49".
    if (xmlNodePtr display = schema::SelectSingleNode(
            root, "/Nerb:ServerSearchResult/Nerb:Package/Nerb:PackageDisplayPrice")) {
      return Utf16(schema::CSchemaNode::NodeText(display));
    }
    if (xmlNodePtr usd = schema::SelectSingleNode(
            root, "/Nerb:ServerSearchResult/Nerb:Package/Nerb:PackagePrice[@Currency='USD']")) {
      return u"$" + Utf16(schema::CSchemaNode::NodeText(usd));
    }
  } catch (...) {
  }
  return {};
}

} // namespace library
