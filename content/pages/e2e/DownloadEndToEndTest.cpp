// Downloads end to end: pages and page script of the real content tabs and player ask for
// them, the real download manager fetches them from the test's server, the real navigation
// manager installs them, the navigator's tree lists them; failures are reported, and an action
// that failed off line runs again once the computer is on line.
#include "content/pages/e2e/EndToEndFixture.h"
// (first: it settles which HWND is which)
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pages/TabManager.h"
#include "content/pages/tests/PageScript.h"
#include "content/store/tests/TestPackage.h"
#include "shared/settings/Settings.h"

#include <QWebEngineView>

#include <algorithm>
#include <filesystem>

namespace pages::testing {
namespace {

using pathwardenview::testing::WaitUntil;

constexpr int kWaitMs = 30000;

TEST_F(EndToEndTest, TheHomePagesPreviewLinkDownloadsThePackage) {
  FetchServerConfiguration();
  ServePackage("Song_4", "Fourth Song");
  manager->Tabs()->SelectTab(kHomeTab);
  QWebEngineView* home = TabViewShowing("home/Home.html");
  ASSERT_TRUE(home);
  // The call waits for the page's script.
  ASSERT_TRUE(WaitUntil([&] { return Evaluate(*home, "typeof OnPreviewUninstalled === 'function'").toBool(); }))
      << Evaluate(*home, "document.documentElement.outerHTML.slice(0, 300)").toString().toStdString();
  // What a recently previewed title's link runs, in the home page's own script. The home page
  // reloads itself once its sections arrive, which can drop a call made just before; the link
  // is followed again until the server is asked for the package.
  const auto asked = [&] {
    return std::ranges::any_of(server->Requests(), [](const auto& request) { return request.path.ends_with("/Song_4.dpk"); });
  };
  for (int attempt = 0; attempt < 6 && !asked(); ++attempt) {
    home->page()->runJavaScript("OnPreviewUninstalled('Song_4')");
    WaitUntil(asked, 5000);
  }
  EXPECT_TRUE(WaitUntil([&] { return PlayerLocation() == PageUrl("Song_4", "page.htm"); }, kWaitMs))
      << PlayerLocation();
  EXPECT_TRUE(std::filesystem::exists(Downloads() + "/Song_4.dpk")) << "downloaded into the package folder";
  EXPECT_TRUE(messages.empty());
}

TEST_F(EndToEndTest, APageAskingForThePurchasedTitlesInstallsTheOnePurchasedPackage) {
  FetchServerConfiguration();
  ServePurchasedList("Bought_1");
  ServePackage("Bought_1", "Bought");
  ASSERT_FALSE(IsListed("Bought"));
  EXPECT_TRUE(ShowPageOfNewPackageUntil("Shop_1",
                                        R"(<meta name="doProgrammaticAction" content="doDownloadPurchasedCMLEntries">)",
                                        [&] { return IsListed("Bought"); }))
      << PlayerLocation();
  EXPECT_TRUE(std::filesystem::exists(Downloads() + "/Bought_1.dpk")) << "downloaded into the package folder";
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(DialogTexts().contains("Downloading..."));
  EXPECT_FALSE(DialogTexts().contains("Download Titles")) << "no list to choose from";
}

TEST_F(EndToEndTest, PageScriptDownloadsAPackageInstallsItAndOpensItsFirstPage) {
  FetchServerConfiguration();
  ServePackage("Song_2", "Second Song");
  // The library tab loads its page the first time it shows.
  manager->Tabs()->SelectTab(kLibraryTab);
  QWebEngineView* library = TabViewShowing("LibraryView.html");
  ASSERT_TRUE(library);
  library->page()->runJavaScript("window.external.downloadPackage('Song_2')");
  EXPECT_TRUE(WaitUntil([&] { return PlayerLocation() == PageUrl("Song_2", "page.htm"); }, kWaitMs))
      << PlayerLocation();
  EXPECT_TRUE(IsListed("Second Song"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(EndToEndTest, APageAskingForAPackageShowsItsTitleInTheDialog) {
  FetchServerConfiguration();
  ServePackage("Song_3", "Third Song");
  EXPECT_TRUE(ShowPageOfNewPackageUntil("Shop_2", R"(<meta name="getPackage" content="Song_3" Title="The Page's Title">)",
                                        [&] { return IsListed("Third Song"); }))
      << PlayerLocation();
  EXPECT_TRUE(std::ranges::any_of(DialogTexts(), [](const QString& text) { return text.contains("The Page's Title"); }))
      << DialogTexts().join(" | ").toStdString();
}

TEST_F(EndToEndTest, ADroppedConnectionFailsTheDownload) {
  FetchServerConfiguration("cut/%s.dpk");
  ServePackage("Cut_1", "Cut Short");
  manager->DownloadTitle("Cut_1");
  const auto requests = server->Requests();
  EXPECT_TRUE(std::ranges::any_of(requests, [](const auto& request) { return request.path == "/cut/Cut_1.dpk"; }))
      << "the server cut the package short";
  EXPECT_EQ(messages, std::vector<std::string>{"Download Failed: Downloading title failed\n"});
  EXPECT_FALSE(IsListed("Cut Short"));
}

TEST_F(EndToEndTest, ADamagedPackageIsRefusedWithItsReasonAndNotKept) {
  FetchServerConfiguration();
  ServePackage("Bad_1", "Damaged");
  store::testing::EditHeaderField(m_data.Path() + "/served/Bad_1.dpk", "page.htm", store::testing::HeaderField::Crc);
  manager->DownloadTitle("Bad_1");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Download Failed: Downloading title failed\n")) << messages[0];
  EXPECT_NE(messages[0].find("member \"page.htm\": it cannot be read: CRC error"), std::string::npos) << messages[0];
  EXPECT_FALSE(std::filesystem::exists(Downloads() + "/Bad_1.dpk")) << "the refused download is not kept";
  EXPECT_FALSE(IsListed("Damaged"));
}

TEST_F(EndToEndTest, AnActionThatFailedOffLineRunsAgainOnceOnLine) {
  FetchServerConfiguration();
  ServePurchasedList("Bought_1");
  ServePackage("Bought_1", "Bought");
  server->Kill();
  online = false;
  // The on-line indicator sees the connection go (it looks every two seconds).
  pathwardenview::testing::RunEventsFor(2500);
  manager->RunDownloadAction("doDownloadPurchasedCMLEntries");
  EXPECT_EQ(messages, std::vector<std::string>{"Download Failed: Downloading list of purchased titles failed\n"
                                               "Reason: Connection lost."});
  EXPECT_EQ(settings::ReadSettingText(L"Installation", L"OnUserConnectProc", ""), "doDownloadPurchasedCMLEntries");
  EXPECT_FALSE(IsListed("Bought"));

  ASSERT_TRUE(server->Start());
  online = true;
  EXPECT_TRUE(WaitUntil([&] { return IsListed("Bought"); }, kWaitMs));
  EXPECT_EQ(settings::ReadSettingText(L"Installation", L"OnUserConnectProc", "x"), "") << "it runs once";
}

} // namespace
} // namespace pages::testing
