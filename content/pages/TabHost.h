#pragma once
// What the tab manager and its views ask of the document and page manager. [UI thread]

#include "platform/com/Unknown.h"

#include <string>

class QWidget;

namespace pages {

class TabHost {
 public:
  /// Whether the navigation manager counts `url` as a permitted web page.
  virtual bool IsPermittedUrl(const std::string& url) = 0;
  /// Opens `url` in the navigation manager's view (the player tab's page), the loading page
  /// first.
  virtual void NavigateViaLoadingPage(const std::string& url) = 0;
  /// A page event of the player tab's transport page (back, forward, history list ...).
  virtual void OnPlayerPageEvent(int code) = 0;
  /// The folder of the manager's module, which holds the local help pages.
  virtual std::string ModuleFolder() const = 0;
  /// The shown tab's secure-lock state and progress, for the status bar and busy indicator.
  virtual void ShowTabStatus(int lockState, int progress, int progressMax) = 0;
  /// Hides the URL history list (a tab was shown).
  virtual void HideHistoryList() = 0;
  /// The catalogue's server address for `name` ("Cart", "OnlineHelp" ...); empty when none.
  virtual std::string GetServerURL(const std::string& name) const = 0;
  /// Runs the named download action `action`.
  virtual void RunDownloadAction(const std::string& action) = 0;
  /// Downloads the package `package` names.
  virtual void DownloadTitle(const std::string& package) = 0;
  /// Registers the page control `control` with the host's page plug-in manager under `name`
  /// and the class identifier text `classId` (may be empty); `remove` takes it away again.
  /// The host connects a registered control to the song's player. The host's answer; E_FAIL
  /// without a host.
  virtual HRESULT RegisterPagePlugin(IUnknown* control, bool remove, const std::string& name,
                                     const std::string& classId) = 0;
  /// A library or website page has loaded; `pageRequests` is its META elements' answer to
  /// kPageRequestScript.
  virtual void OnPageDocumentComplete(const std::string& pageRequests) = 0;
  /// The text of the catalogue update's state, for the library page.
  virtual std::string GetCatalogUpdateStatusText() const = 0;
  /// Shows `text` under `caption` with an OK button over `owner`.
  virtual void ShowMessage(QWidget* owner, const std::string& text, const std::string& caption) = 0;

 protected:
  ~TabHost() = default;
};

} // namespace pages
