#pragma once
// The routine every navigation of the HTML view passes through before it happens: package
// pages are checked against their package (and a non-book opened from the home or loading
// page starts at its second page), other x-nerb URLs are stopped (an unlisted package becomes
// a download request), web links go to the shop host, the view or the user's web browser, help
// links open in the user's viewer; what passes is announced as event 2. [UI thread]

#include "content/navigation/CPackageAccess.h"
#include "content/navigation/CPackageLayoutParser.h"
#include "content/pathwarden/ContentUrl.h"
#include "content/pathwarden/NavigationEvents.h"
#include "platform/com/ComPtr.h"

#include <string>

struct ICrateshelfAccess;

namespace pathwarden {

/// What the dispatcher asks of the navigation manager that owns it.
class DispatchHost {
 public:
  /// Navigates the view to `url` without asking the sinks and without waiting.
  virtual void NavigateView(const std::string& url) = 0;
  /// Shows the built-in page of a package page that cannot be opened.
  virtual void ShowPageMissing() = 0;
  /// Offers a download of the package to the sinks.
  virtual HRESULT RequestDownload(const std::string& packageGuid) = 0;
  /// The package library kept by the manager; null when it cannot be made.
  virtual ICrateshelfAccess* Library() = 0;
  /// A new instance of the package library; null when it cannot be made.
  virtual com::ComPtr<ICrateshelfAccess> NewLibrary() = 0;

 protected:
  ~DispatchHost() = default;
};

/// Opens a URL outside the program (the user's web browser or help viewer).
class ShellOpener {
 public:
  virtual void Open(const std::string& url) = 0;

 protected:
  ~ShellOpener() = default;
};

class CNavigationDispatcher {
 public:
  /// `moduleFolder` holds the help pages.
  CNavigationDispatcher(DispatchHost& host, NavigationEvents& events, navigation::CPackageAccess& access,
                        navigation::CPackageLayoutParser& parser, ShellOpener& shell, std::string moduleFolder);

  /// Decides on a navigation to `url`; sets *cancel to stop it. `fromStartPage`: the view shows
  /// the home or the loading page.
  void OnBeforeNavigate(const std::string& url, BOOL* cancel, bool fromStartPage);

  /// The page after `url` in its package's page order. The layout parser's result.
  HRESULT GetNextPageURL(const std::string& url, std::string& next);

 private:
  void DispatchNerb(const std::string& url, BOOL* cancel, bool fromStartPage);
  void DispatchPackagePage(const std::string& url, const ContentUrlParts& parts, BOOL* cancel, bool fromStartPage);
  void DispatchWeb(const std::string& url, BOOL* cancel);
  void DispatchHelp(const std::string& url, BOOL* cancel);

  DispatchHost& m_host;
  NavigationEvents& m_events;
  navigation::CPackageAccess& m_access;
  navigation::CPackageLayoutParser& m_parser;
  ShellOpener& m_shell;
  std::string m_moduleFolder;
};

} // namespace pathwarden
