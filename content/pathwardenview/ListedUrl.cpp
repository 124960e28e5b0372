#include "content/pathwardenview/ListedUrl.h"

#include "content/pathwarden/ContentUrl.h"
#include "content/pathwarden/ProtocolModule.h"

namespace navigation {

std::string ListedUrl(const QUrl& url, const QUrl& requester) {
  std::string text = url.toString().toStdString();
  CPackageAccess* access = ProtocolPackageAccess();
  if (!access) return text;
  text = WithListedGuidCase(text, *access);
  if (requester.isEmpty()) return text;
  // An origin has no path; the parse of the requester needs the '/' behind its host.
  std::string base = WithListedGuidCase(requester.toString().toStdString(), *access);
  if (requester.path().isEmpty()) base += '/';
  std::string combined;
  return CombineXNerbUrl(base, text, access, combined) == S_OK ? combined : text;
}

} // namespace navigation
