#include "content/pages/library/ServerProbes.h"

#include "content/library/LibraryText.h"
#include "content/library/PackageServerRequest.h"

namespace pages {

// The package library's request asks whether the machine is online before it connects.

bool UrlAnswersOk(const std::string& url) {
  library::PackageServerRequest request(kServerProbeTimeout);
  return request.HttpGetToBuffer(url) == 0;
}

std::string AskPackagePrice(const std::string& code) {
  library::PackageServerRequest request(kServerProbeTimeout);
  return library::Utf8(request.GetPackagePriceText(library::Utf16(code)));
}

} // namespace pages
