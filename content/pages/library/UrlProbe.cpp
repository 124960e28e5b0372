#include "content/pages/library/UrlProbe.h"

#include "content/library/PackageServerRequest.h"

namespace pages {

bool UrlAnswersOk(const std::string& url) {
  // The package library's request asks whether the machine is online before it connects.
  library::PackageServerRequest request(kUrlProbeTimeout);
  return request.HttpGetToBuffer(url) == 0;
}

} // namespace pages
