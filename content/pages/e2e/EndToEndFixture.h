#pragma once
// The document and page manager with its real neighbours: the window manager, the navigation
// manager with its browser view over the real catalogue, package store and package library,
// the real content tabs and download manager, and an HTTP server on 127.0.0.1 that serves the
// server configuration, the purchased list, packages and their configurations. The server ends
// with the test.

#include "content/pages/ComponentInterfaces.h"
// (first: it settles which HWND is which)
#include "content/library/tests/LibraryFixture.h"
#include "content/pages/CLeafwardenOb.h"
#include "content/pages/tests/LeafwardenFixture.h"
#include "content/pages/tests/TestPackageArchive.h"
#include "platform/transfer/tests/HttpTestServer.h"

#include <QStringList>

#include <deque>
#include <functional>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QDialog;
class QWebEngineView;

namespace pages::testing {

class EndToEndTest : public library::testing::LibraryFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Serves the server configuration whose package downloads come from `packagePath` (a
  /// path below the server with one "%s" for the package code), and has the download manager
  /// fetch it as start-up does.
  void FetchServerConfiguration(const std::string& packagePath = "%s.dpk");
  /// Serves `bytes` as the file `name`.
  void Serve(const std::string& name, const std::string& bytes) const;
  /// Serves the package `code` (title `title`, one page "page.htm") as "<code>.dpk" with its
  /// free and purchased configurations.
  void ServePackage(const std::string& code, const std::string& title);
  /// Serves the purchased list naming package `code` alone.
  void ServePurchasedList(const std::string& code) const;
  /// Makes package `code` and has the navigation manager install it, which opens one of its
  /// first pages in the player; then shows its page "shop.htm", whose head is `head`, until
  /// `done` answers true; whether it did.
  bool ShowPageOfNewPackageUntil(const std::string& code, const std::string& head, const std::function<bool()>& done);

  /// The package archive of `code` in the package folder, with `extraMembers` before its own
  /// (a manifest among them replaces the one listing every member); its path.
  std::string PackageArchive(const std::string& code, const std::string& title, const std::vector<TestPage>& pages,
                             std::vector<store::testing::TestMember> extraMembers = {});
  /// The address of page `file` of package `code`.
  std::string PageUrl(const std::string& code, const std::string& file);
  /// The GUID of package `code`, made up at its first use.
  std::string GuidOf(const std::string& code);
  /// The titles of the installed packages, as the navigator's tree of listed packages shows them.
  std::vector<std::string> ListedTitles() const;
  /// Whether `title` is among ListedTitles().
  bool IsListed(const std::string& title) const;
  /// The player page's address.
  std::string PlayerLocation() const;
  /// Whether the player's page has finished loading. Tests poll this rather than a script of
  /// theirs: a script waited for meanwhile holds back the answers of the manager's own page
  /// scripts.
  bool PlayerPageLoaded() const;
  /// The tab view showing a page whose address contains `part`, once it has loaded.
  QWebEngineView* TabViewShowing(const QString& part) const;
  /// Every title, line and list entry the dialogs showed so far; dialogs other than the
  /// download dialog are closed as soon as they show, except a file dialog given a path.
  const QStringList& DialogTexts() const { return m_dialogTexts; }
  /// The next file dialog gets `path` typed into it, key by key as a user types, and Return.
  void TypeIntoNextFileDialog(const std::string& path) { m_typedPaths.push_back(path); }
  /// Runs once while each dialog other than the download dialog shows, before it is closed.
  std::function<void(QDialog& dialog)> whileDialogShows;
  /// The folder of downloaded packages ("PackageInstallPath").
  std::string Downloads() const { return m_data.Path() + "/downloads"; }

  com::ComPtr<CLeafwardenOb> manager;
  com::ComPtr<RecordingHost> host = com::MakeObject<RecordingHost>();
  std::vector<std::string> messages;  ///< "caption: text" of every message box
  bool online = false;                ///< what the connection test answers
  std::unique_ptr<transfer::testing::HttpTestServer> server;

  /// The navigation manager's interface `I`.
  template <class I>
  com::ComPtr<I> Navigation() const {
    com::ComPtr<I> part;
    if (m_navigation) m_navigation->QueryInterface(I::kIid, part.PutVoid());
    return part;
  }

 private:
  void RegisterClass(const CLSID& clsid, com::Creator creator);
  void WatchDownloadDialogs();

  static inline IUnknown* s_navigation = nullptr;
  com::ComPtr<IUnknown> m_navigation;
  std::vector<DWORD> m_classCookies;
  std::map<std::string, std::string> m_guids;
  QStringList m_dialogTexts;
  std::deque<std::string> m_typedPaths;
  std::unique_ptr<QObject> m_dialogWatch;
};

} // namespace pages::testing
