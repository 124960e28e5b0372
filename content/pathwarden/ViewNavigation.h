#pragma once
// The navigation manager's side of its view: navigations offered to the sinks, held back with
// the loading page shown while the host reports the view not ready, page stepping through the
// package's page order, the command states and commands, and the current URL of the last
// completed page. [UI thread]

#include "content/pathwarden/BrowserView.h"
#include "content/navigation/CPackageAccess.h"
#include "content/navigation/CPackageLayoutParser.h"
#include "content/pathwarden/NavigationEvents.h"
#include "platform/com/HResult.h"

#include <string>

namespace pathwarden {

/// Command codes of ExecCommand and bits of GetCommandState.
enum ViewCommand : int {
  kCommandNextPage = 1,
  kCommandPreviousPage = 2,
  kCommandForward = 4,
  kCommandBack = 8,
  kCommandAlwaysSet = 16,
  kCommandHome = 32,
  kCommandRefresh = 64,
  kCommandStop = 128,
  kCommandNavigate = 256,
  kCommandSuppressCatalogUpdateEvents = 8192,
  kCommandNavigateAfterLoadingPage = 0x4000,
};

class ViewNavigation {
 public:
  ViewNavigation(NavigationEvents& events, navigation::CPackageAccess& access, navigation::CPackageLayoutParser& parser)
      : m_events(events), m_access(access), m_parser(parser) {}

  /// The view (not owned; null: none).
  void SetView(BrowserView* view) { m_view = view; }
  BrowserView* View() const { return m_view; }

  /// S_FALSE without a view. A ready view: the sinks are asked, and unless one cancels the
  /// view navigates. A view not ready: the URL is parked (replacing one parked before) and
  /// the loading page shown. S_OK.
  HRESULT Navigate(const std::string& url);
  /// A ready (1) or not-ready report of the host; when the view becomes ready a held content
  /// change is fired and the parked URL navigated.
  void SetViewState(int state);
  /// The command bits that apply now. S_FALSE (flags untouched) without a view.
  HRESULT GetCommandState(int* flags);
  /// Runs a command. S_OK; S_FALSE without a view (except the catalogue-update suppression).
  HRESULT ExecCommand(int command, const std::string& argument);
  /// Records the completed page as the current URL and tells every sink (event 0).
  void OnNavigateComplete(const std::string& url);

  const std::string& CurrentURL() const { return m_currentUrl; }
  /// The home page: the page of the last song navigated to, else the bare home page. Home
  /// goes there, so the page keeps naming the loaded song.
  const std::string& HomePageUrl() const { return m_homePageUrl; }
  /// Whether catalogue-update events are suppressed (command 8192; never undone).
  bool AreCatalogUpdateEventsSuppressed() const { return m_catalogEventsSuppressed; }

 private:
  /// Asks the sinks, then navigates unless one cancelled.
  void OfferAndNavigate(const std::string& url);
  /// The page before or after the current one; empty when there is none.
  std::string AdjacentPage(bool next);

  NavigationEvents& m_events;
  navigation::CPackageAccess& m_access;
  navigation::CPackageLayoutParser& m_parser;
  BrowserView* m_view = nullptr;
  std::string m_currentUrl;
  std::string m_homePageUrl = kHomePageUrl;
  std::string m_pendingUrl;
  bool m_catalogEventsSuppressed = false;
};

} // namespace pathwarden
