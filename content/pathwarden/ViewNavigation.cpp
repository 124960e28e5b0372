#include "content/pathwarden/ViewNavigation.h"

#include "content/pathwarden/ContentUrl.h"
#include "content/pathwarden/SongPage.h"

#include <utility>

namespace pathwarden {

HRESULT ViewNavigation::Navigate(const std::string& url) {
  if (IsSongPageUrl(url)) m_homePageUrl = url;
  if (!m_view) return S_FALSE;
  if (!m_events.IsViewReady()) {
    m_pendingUrl = url;
    m_view->Navigate(kLoadingPageUrl);
    return S_OK;
  }
  OfferAndNavigate(url);
  return S_OK;
}

void ViewNavigation::OfferAndNavigate(const std::string& url) {
  BOOL cancel = FALSE;
  m_events.FireBeforeNavigate(url, &cancel);
  if (!cancel) m_view->Navigate(url);
}

void ViewNavigation::SetViewState(int state) {
  if (!m_events.CountViewState(state) || m_pendingUrl.empty()) return;
  Navigate(std::exchange(m_pendingUrl, std::string()));
}

std::string ViewNavigation::AdjacentPage(bool next) {
  ContentUrlParts parts;
  std::string url;
  if (ParseNerbURL(m_currentUrl, parts, &m_access) != S_OK) return {};
  if (m_parser.GetAdjacentPageURL(parts.packageGuid, parts.path, next, url) != S_OK) return {};
  return url;
}

HRESULT ViewNavigation::GetCommandState(int* flags) {
  if (!m_view) return S_FALSE;
  int state = kCommandAlwaysSet | kCommandHome | kCommandRefresh | kCommandStop | kCommandNavigate;
  if (m_view->CanGoForward()) state |= kCommandForward;
  if (m_view->CanGoBack()) state |= kCommandBack;
  if (!AdjacentPage(true).empty()) state |= kCommandNextPage;
  if (!AdjacentPage(false).empty()) state |= kCommandPreviousPage;
  *flags = state;
  return S_OK;
}

HRESULT ViewNavigation::ExecCommand(int command, const std::string& argument) {
  if (command == kCommandSuppressCatalogUpdateEvents) {
    m_catalogEventsSuppressed = true;
    return S_OK;
  }
  if (!m_view) return S_FALSE;
  switch (command) {
    case kCommandNextPage:
    case kCommandPreviousPage:
      if (const std::string page = AdjacentPage(command == kCommandNextPage); !page.empty()) m_view->Navigate(page);
      break;
    case kCommandForward: m_view->GoForward(); break;
    case kCommandBack: m_view->GoBack(); break;
    case kCommandHome: m_view->Navigate(m_homePageUrl); break;
    case kCommandRefresh: m_view->Refresh(); break;
    case kCommandStop: m_view->Stop(); break;
    case kCommandNavigate: OfferAndNavigate(argument); break;
    case kCommandNavigateAfterLoadingPage:
      m_view->NavigateAndWait(kLoadingPageUrl);
      m_view->Navigate(argument);
      break;
    default: break;
  }
  return S_OK;
}

void ViewNavigation::OnNavigateComplete(const std::string& url) {
  m_currentUrl = url;
  m_events.FireNavEventToAll(kNavEventComplete);
}

} // namespace pathwarden
