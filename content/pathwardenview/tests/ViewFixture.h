#pragma once
// A CNerbBrowserView over a real package store, catalogue and package list holding one package
// whose GUID is written in capitals (its page order: p1.xml, p2.xml), with the content protocol
// set up for it and a resource library holding the home and loading pages, a recording manager
// callback, and helpers that load a page and run page script, each bounded in time.

#include "content/navigation/CPackageLayoutParser.h"
#include "content/pathwarden/ProtocolModule.h"
#include "content/navigation/tests/BookkeepingFixture.h"
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pathwarden/tests/FakeAssetshelf.h"
#include "content/pathwardenview/CNerbBrowserView.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pathwardenview::testing {

/// A package GUID as packages carry it: 36 characters, capitals.
inline constexpr char kWebGuid[] = "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";

/// The package URL of member `path`, with the GUID as listed.
inline std::string WebPage(const std::string& path) { return std::string("x-nerb://package.") + kWebGuid + "/" + path; }

/// Records what the view reports to its manager; cancels what `veto` answers true for.
class RecordingCallback final : public pathwarden::CBrowserViewCallback {
 public:
  void OnBeforeNavigate(const std::string& url, BOOL* cancel, bool fromStartPage) override;
  void OnNavigateComplete(const std::string& url) override { lines.push_back("complete " + url); }
  void OnProgressChange(LONG, LONG) override {}
  void OnTogglePackageDetails() override { lines.push_back("toggle"); }
  void SetSecureState(int state) override { lines.push_back("secure " + std::to_string(state)); }

  /// The lines that start with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const;

  std::vector<std::string> lines;
  std::function<bool(const std::string&)> veto;
};

class ViewFixture : public navigation::testing::BookkeepingFixture {
 protected:
  /// The package holds `members` besides its manifest and layout; `contentFiles` are written
  /// into the content folder (the page style sheets Page.xsl and Page.css).
  explicit ViewFixture(std::vector<navigation::testing::TestMember> members, std::vector<navigation::testing::TestMember> contentFiles = {});
  ~ViewFixture() override;

  /// Navigates and waits for the page to finish (at most 20 s); whether it loaded.
  bool Load(const std::string& url);
  /// Shows `html` as a page of `baseUrl`'s scheme; whether it loaded.
  bool LoadHtml(const QString& html, const QUrl& baseUrl);
  /// The value of the expression `script` in the page as JSON ("null" for undefined, a
  /// promise's value once it settles, "\"error: ...\"" when it throws); empty when the page
  /// did not answer within 20 s.
  std::string Run(const QString& script);

  std::unique_ptr<navigation::CPackageAccess> m_access;
  navigation::CPackageLayoutParser m_parser;
  com::ComPtr<pathwarden::testing::FakeAssetshelf> m_assetshelf = com::MakeObject<pathwarden::testing::FakeAssetshelf>();
  RecordingCallback m_callback;
  std::unique_ptr<CNerbBrowserView> m_view;
};

} // namespace pathwardenview::testing
