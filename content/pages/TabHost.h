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

 protected:
  ~TabHost() = default;
};

} // namespace pages
