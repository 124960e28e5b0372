#pragma once
// What the navigation manager asks of its HTML view. [UI thread]

#include "content/pathwarden/IHtmlDocument.h"
#include "platform/com/ComPtr.h"
#include "platform/com/WinTypes.h"

#include <string>

namespace pathwarden {

inline constexpr char kHomePageUrl[] = "x-nerblib://navigator/PlayerDefault.html";
inline constexpr char kLoadingPageUrl[] = "x-nerblib://navigator/PlayerLoading.html";

class BrowserView {
 public:
  /// Starts a navigation to `url` without asking the manager's sinks and without waiting.
  virtual void Navigate(const std::string& url) = 0;
  /// Navigates to `url` and waits (a bounded time) until it has loaded; false when it did not.
  virtual bool NavigateAndWait(const std::string& url) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Stop() = 0;
  /// Reloads the page; the manager's dispatcher may veto it.
  virtual void Refresh() = 0;
  virtual bool CanGoBack() const = 0;
  virtual bool CanGoForward() const = 0;
  /// The address of the page shown.
  virtual std::string LocationURL() const = 0;
  /// Whether a page is loading.
  virtual bool IsBusy() const = 0;
  /// The document of the page shown, which runs page script; null when there is none.
  virtual com::ComPtr<IHtmlDocument> HtmlDocument() = 0;
  /// Stops every report to the manager (the manager lets go of the view); the view itself
  /// stays with its parent window.
  virtual void Disconnect() = 0;

 protected:
  ~BrowserView() = default;
};

/// What the view reports to the navigation manager that created it.
class CBrowserViewCallback {
 public:
  /// A navigation about to start; set *cancel to stop it. `fromStartPage`: the view shows the
  /// home or the loading page.
  virtual void OnBeforeNavigate(const std::string& url, BOOL* cancel, bool fromStartPage) = 0;
  /// The page `url` has loaded.
  virtual void OnNavigateComplete(const std::string& url) = 0;
  virtual void OnProgressChange(LONG progress, LONG progressMax) = 0;
  /// The page asked to show or hide its package details.
  virtual void OnTogglePackageDetails() = 0;
  /// The secure-lock state of the page shown: nonzero for a secure (https) page.
  virtual void SetSecureState(int state) = 0;

 protected:
  ~CBrowserViewCallback() = default;
};

} // namespace pathwarden
