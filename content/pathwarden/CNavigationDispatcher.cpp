#include "content/pathwarden/CNavigationDispatcher.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/navigation/BstrText.h"
#include "content/pathwarden/ContentUrl.h"
#include "content/navigation/PathContainment.h"
#include "platform/com/WideText.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace pathwarden {
namespace {

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

/// The text before the first ':', lower-cased; empty without one.
std::string SchemeOf(const std::string& url) {
  const auto colon = url.find(':');
  return colon == std::string::npos ? std::string() : LowerCase(url.substr(0, colon));
}

/// Whether a help page's name ends in ".htm" or ".html" (its query or fragment aside).
bool IsHelpPageName(const std::string& name) {
  const std::string bare = LowerCase(name.substr(0, name.find_first_of("?#")));
  return bare.ends_with(".htm") || bare.ends_with(".html");
}

} // namespace

CNavigationDispatcher::CNavigationDispatcher(DispatchHost& host, NavigationEvents& events, navigation::CPackageAccess& access,
                                             navigation::CPackageLayoutParser& parser, ShellOpener& shell, std::string moduleFolder)
    : m_host(host), m_events(events), m_access(access), m_parser(parser), m_shell(shell),
      m_moduleFolder(std::move(moduleFolder)) {}

void CNavigationDispatcher::OnBeforeNavigate(const std::string& url, BOOL* cancel, bool fromStartPage) {
  const std::string scheme = SchemeOf(url);
  if (scheme == "x-nerb") {
    DispatchNerb(url, cancel, fromStartPage);
  } else if (scheme == "http" || scheme == "https") {
    DispatchWeb(url, cancel);
  } else if (scheme == "x-nerb-help") {
    DispatchHelp(url, cancel);
    return;
  }
  if (!*cancel && scheme != "javascript" && FAILED(m_events.FireNavEvent(kNavEventAboutToNavigate))) *cancel = TRUE;
}

void CNavigationDispatcher::DispatchNerb(const std::string& url, BOOL* cancel, bool fromStartPage) {
  ContentUrlParts parts;
  if (ParseNerbURL(url, parts, &m_access) != S_OK) {
    static constexpr std::string_view kPackagePrefix = "x-nerb://package.";
    if (url.starts_with(kPackagePrefix)) {
      const auto slash = url.find('/', kPackagePrefix.size());
      if (slash != std::string::npos) m_host.RequestDownload(url.substr(kPackagePrefix.size(), slash - kPackagePrefix.size()));
    }
    *cancel = TRUE;
    return;
  }
  if (parts.kind != "package") {
    *cancel = TRUE;
    return;
  }
  DispatchPackagePage(url, parts, cancel, fromStartPage);
}

void CNavigationDispatcher::DispatchPackagePage(const std::string& url, const ContentUrlParts& parts, BOOL* cancel,
                                                bool fromStartPage) {
  IPackageStore* store = m_access.PackageStore();
  com::ComPtr<IStream> page;
  if (!store || !navigation::IsContainedMemberPath(parts.path) ||
      FAILED(store->OpenPackageMember(com::FromUtf8(parts.folder).c_str(), com::FromUtf8(parts.path).c_str(), page.Put())) ||
      !page) {
    *cancel = TRUE;
    m_host.ShowPageMissing();
    return;
  }
  ICrateshelfAccess* library = m_host.Library();
  if (!fromStartPage || !library) return;
  navigation::OwnedBstr guid(parts.packageGuid);
  LONG isBook = 0;
  if (FAILED(library->IsBook(guid.Get(), &isBook)) || isBook) return;
  std::string first, next;
  if (m_parser.GetFirstPageURL(parts.packageGuid, first) != S_OK || url != first) return;
  if (GetNextPageURL(url, next) != S_OK || next.empty()) return;
  m_host.NavigateView(next);
  *cancel = TRUE;
}

void CNavigationDispatcher::DispatchWeb(const std::string& url, BOOL* cancel) {
  com::ComPtr<ICrateshelfAccess> library = m_host.NewLibrary();
  if (!library) return;
  navigation::OwnedBstr code("AddToCartQuery");
  navigation::OwnedBstr query;
  library->GetServerURL(code.Get(), query.Out());
  const std::string addToCart = query.Text();
  if (!addToCart.empty() && url.find(addToCart) != std::string::npos) {
    *cancel = TRUE;
    m_events.FireNavEvent(kNavEventAddToCart);
    return;
  }
  bool permitted = false;
  if (m_access.IsPermittedURL(url, permitted) == S_OK && permitted) return;
  m_shell.Open(url);
  *cancel = TRUE;
}

void CNavigationDispatcher::DispatchHelp(const std::string& url, BOOL* cancel) {
  const auto colon = url.find(':');
  const std::string rest = url.size() > colon + 3 ? url.substr(colon + 3) : std::string();
  if (!IsHelpPageName(rest)) return;
  // Help pages come only from the module's own folder. The opener decodes the link's escapes,
  // so the name is checked as it decodes; a name still holding a '%' would decode once more.
  *cancel = TRUE;
  const std::string name = PercentUnescape(rest);
  if (name.find('%') != std::string::npos || !navigation::IsContainedMemberPath(name)) return;
  std::string path = m_moduleFolder + "/" + rest;
  std::replace(path.begin(), path.end(), '\\', '/');
  m_shell.Open("file://" + path);
}

HRESULT CNavigationDispatcher::GetNextPageURL(const std::string& url, std::string& next) {
  ContentUrlParts parts;
  if (ParseNerbURL(url, parts, &m_access) != S_OK) return S_FALSE;
  return m_parser.GetAdjacentPageURL(parts.packageGuid, parts.path, true, next);
}

} // namespace pathwarden
