#include "content/pathwardenview/ListedUrl.h"

#include "content/pathwarden/ContentUrl.h"
#include "content/pathwarden/ProtocolModule.h"

namespace pathwardenview {

std::string ListedUrl(const QUrl& url, const QUrl& requester) {
  std::string text = url.toString().toStdString();
  navigation::CPackageAccess* access = pathwarden::ProtocolPackageAccess();
  if (!access) return text;
  text = pathwarden::WithListedGuidCase(text, *access);
  if (requester.isEmpty()) return text;
  // An origin has no path; the parse of the requester needs the '/' behind its host.
  std::string base = pathwarden::WithListedGuidCase(requester.toString().toStdString(), *access);
  if (requester.path().isEmpty()) base += '/';
  std::string combined;
  return pathwarden::CombineXNerbUrl(base, text, access, combined) == S_OK ? combined : text;
}

} // namespace pathwardenview
