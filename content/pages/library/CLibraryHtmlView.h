#pragma once
// The library tab's page view: the library page, loaded the first time the tab is shown,
// which builds its list of packages from the fragments its window.external answers (the
// group layout, headers, rows and details of LibraryViewQueries). A reload tells the page
// through the named values "refresh_full_content" and "refresh_my_content" that its cached
// queries must run again; changes the package library reports reload it. [UI thread]

#include "content/pages/tabs/CTabHtmlView.h"

#include <memory>
#include <string>

namespace pages {

class LibraryViewQueries;
class TabLibraryWatch;

class CLibraryHtmlView final : public CTabHtmlView {
  Q_OBJECT

 public:
  CLibraryHtmlView(CTabbedWindow& owner, QWidget* parent);
  ~CLibraryHtmlView() override;

  /// Keeps `url` until the view is shown (`wait` is ignored); a view on show navigates at once.
  void Navigate(const std::string& url, bool wait) override;
  /// A navigation that starts forgets the kept URL.
  bool OnBeforeNavigate(const QUrl& url) override;

  LibraryViewQueries& Queries() { return *m_queries; }
  /// Whether the page may search: a library that is not updating. While it updates, the user
  /// is told to try later and the answer is false.
  bool AuthorizeSearch();
  /// The text of the catalogue update's state.
  std::string CatalogUpdateStatusText();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<LibraryViewQueries> m_queries;
  std::string m_pendingUrl;
  std::unique_ptr<TabLibraryWatch> m_libraryWatch;
};

} // namespace pages
