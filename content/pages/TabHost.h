#pragma once
// What the tab manager and its views ask of the document and page manager. [UI thread]

#include <string>

namespace pages {

class TabHost {
 public:
  /// Whether the navigation manager counts `url` as a permitted web page.
  virtual bool IsPermittedUrl(const std::string& url) = 0;
  /// Opens `url` in the navigation manager's view (the player tab's page).
  virtual void OpenInPlayer(const std::string& url) = 0;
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

 protected:
  ~TabHost() = default;
};

} // namespace pages
