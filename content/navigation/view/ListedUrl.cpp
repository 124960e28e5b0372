/*
 * Converts an engine URL to text and restores its listed GUID case; without package access the
 * text stays unchanged.
 */
#include "content/navigation/view/ListedUrl.h"

#include "content/navigation/ContentUrl.h"
#include "content/navigation/ProtocolModule.h"

namespace navigation {

std::string ListedUrl(const QUrl& url) {
  std::string text = url.toString().toStdString();
  CPackageAccess* access = ProtocolPackageAccess();
  return access ? WithListedGuidCase(text, *access) : text;
}

} // namespace navigation
