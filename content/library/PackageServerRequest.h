#pragma once
// One price lookup at the web service: GET <base>/service/index.html?action=getPackageAttribute
// &packagecode=<code> over libcurl (TLS peers verified, bounded by a time-out) into a growable
// buffer, and the price read from the answer's ServerSearchResult. The base address is the
// setting "WebServiceBaseURL" of section "Installation"; while it is empty, or the machine is
// offline, no request is made. Every failure gives the empty price. [any thread; blocks]

#include "content/library/GrowableByteBuffer.h"

#include <atomic>
#include <chrono>
#include <string>

namespace library {

/// The settings section and value of the web service's base address.
inline constexpr const wchar_t* kInstallationSection = L"Installation";
inline constexpr const wchar_t* kWebServiceBaseUrlValue = L"WebServiceBaseURL";

class PackageServerRequest {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

  /// A request bounded by `timeout`; a transfer stops as soon as `abort` (when given) is set.
  explicit PackageServerRequest(std::chrono::milliseconds timeout = kDefaultTimeout,
                                const std::atomic<bool>* abort = nullptr);

  /// The price text of the package code, or empty.
  std::u16string GetPackagePriceText(const std::u16string& packageCode);
  /// 0 when the whole answer of status 200 is in the buffer, -1 otherwise (offline included).
  int HttpGetToBuffer(const std::string& url);
  /// The display price, else "$" and the USD price, else empty.
  static std::u16string ParsePriceXml(const std::string& answer);
  /// The buffer holding the last answer.
  GrowableByteBuffer& Buffer() { return m_buffer; }

 private:
  std::chrono::milliseconds m_timeout;
  const std::atomic<bool>* m_abort;
  GrowableByteBuffer m_buffer{4096};
};

} // namespace library
