// The manager's downloads against a recording download manager: the named download actions,
// one package with its title, the purchased list handed back to the data sink, and how
// failures are reported and kept to run again.
#include "content/pages/tests/LeafwardenFixture.h"
// (first: it settles which HWND is which)
#include "content/pages/download/CDownloadDialog.h"
#include "content/download/tests/RecordingSink.h"
#include "platform/transfer/tests/HttpTestServer.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "shared/settings/FileLocations.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace pages::testing {
namespace {

// Drives a started manager through its download paths and checks what came out as text: the
// requests, messages, questions, view states and settings left behind. A request reaches the fake
// download manager, which records it, reports progress once and then runs the `during` hook, so a
// hook sees the download dialog while it is still up. Data goes the other way through
// `downloads->sink`, which the fake was given at initialisation and which some tests call
// directly. Most expectations compare whole lists, so the recorders are cleared between the steps
// of a test.
class LeafwardenDownloadTest : public LeafwardenTest {
 protected:
  // The settings are written and both fakes are put in place before Create and StartUp, so the
  // manager meets them from its first call.
  void SetUp() override {
    LeafwardenTest::SetUp();
    settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(home.Folder() + "/packages").c_str());
    settings::WriteSetting(L"Installation", L"OnUserConnectProc", L"");
    UseNavigationManager();
    UseDownloadManager();
    Create();
    ASSERT_EQ(manager->StartUp(), S_OK);
    // Whatever StartUp asked for is dropped, so a test can compare the complete list of its own
    // requests.
    downloads->calls.clear();
  }
  // googletest runs this even when an ASSERT in SetUp failed, so the manager may not exist. A test
  // that shuts the manager down itself sets `manager` to null to skip the second ShutDown.
  void TearDown() override {
    if (manager) manager->ShutDown();
    LeafwardenTest::TearDown();
  }
  void SetOnline(bool online) {
    // The flag is captured by value: the check is kept and called long after this function has
    // returned.
    web::SetInternetOnlineCheck([online] { return online; });
  }
  /// The texts the running download dialog shows.
  std::vector<std::string> DialogLines() const {
    // Stays empty when no dialog is active, so tests call this from a `during` hook and not after
    // the action. Labels without text are skipped, which is why a download without a title gives
    // three lines and one with a title gives four.
    std::vector<std::string> lines;
    if (CDownloadDialog* dialog = manager->ActiveDownloadDialog())
      for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        // Titles come from pages and the catalogue: markup in them is shown, not applied.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        if (!label->text().isEmpty()) lines.push_back(label->text().toStdString());
      }
    return lines;
  }
  std::string Setting(const wchar_t* name) const { return settings::ReadSettingText(L"Installation", name, ""); }
};

TEST_F(LeafwardenDownloadTest, ActionNamesAskTheirRequestsWithoutRegardToCase) {
  // The quotes in the expected text enclose the stamp: '' is an empty string, while a null stamp
  // would be recorded as (null).
  const struct {
    const char* action;
    std::vector<std::string> calls;
  } cases[] = {
      {"doDownloadPurchasedCMLEntries", {"DownloadPurchasedPkgList sync"}},
      {"doDownloadPackageList", {"DownloadPurchasedPkgList sync"}},
      {"DOUPDATECATALOG", {"DownloadPkgCatUpdateList '' sync"}},
      {"doUpdateCatalog", {"DownloadPkgCatUpdateList '' sync"}},
      {"noSuchAction", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    downloads->calls.clear();
    navigation->viewStates.clear();
    manager->RunDownloadAction(c.action);
    EXPECT_EQ(downloads->calls, c.calls);
    // The view goes to state 0 and back to 1 around every action, even for the unknown name that
    // requests nothing.
    EXPECT_EQ(navigation->viewStates, (std::vector<int>{0, 1}));
    EXPECT_FALSE(manager->ActiveDownloadDialog());
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(LeafwardenDownloadTest, ResetPurchasedStateRefreshesEveryConfigurationAtItsShareOfTheBar) {
  // Free and purchased packages alternate so that the mode must follow each package: the number
  // after the code in the requests below is 0 for a free one and 1 for a purchased one.
  navigation->installed = {{"free1", false}, {"paid1", true}, {"free2", false}, {"paid2", true}};
  std::vector<std::string> firstLines;
  downloads->during = [&](const std::string& call) {
    if (call.starts_with("DownloadPkgConfig free1")) firstLines = DialogLines();
  };
  manager->RunDownloadAction("resetPurchasedState");
  // This shows that deletion was the last call to the navigation manager. Its order against the
  // download requests is not covered, as those go into a different recorder.
  EXPECT_EQ(navigation->calls.back(), "DeletePackageConfigurations");
  EXPECT_EQ(downloads->calls, (std::vector<std::string>{"DownloadPkgConfig free1 0 sync", "DownloadPkgConfig paid1 1 sync",
                                                        "DownloadPkgConfig free2 0 sync", "DownloadPkgConfig paid2 1 sync",
                                                        "DownloadPurchasedPkgList sync"}));
  // Four packages and the list make five files; the first package is file 2.
  EXPECT_EQ(firstLines, (std::vector<std::string>{"Downloading", "1 of 3 kb", "File: 2 of 5"}));
}

TEST_F(LeafwardenDownloadTest, AFailureOffLineIsReportedWithItsReasonAndKeptToRunAgain) {
  downloads->result = E_FAIL;
  SetOnline(true);
  manager->RunDownloadAction("doUpdateCatalog");
  ASSERT_EQ(messages.size(), 1u);
  // On line the message ends after the line break with no reason, and the action is not kept for
  // the next connection.
  EXPECT_EQ(messages[0], "Download Failed: Downloading catalog update list failed\n");
  EXPECT_EQ(Setting(L"OnUserConnectProc"), "");

  SetOnline(false);
  manager->RunDownloadAction("doDownloadPurchasedCMLEntries");
  // `messages` still holds the first failure, so the second one is at index 1.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Download Failed: Downloading list of purchased titles failed\nReason: Connection lost.");
  EXPECT_EQ(Setting(L"OnUserConnectProc"), "doDownloadPurchasedCMLEntries");
}

TEST_F(LeafwardenDownloadTest, AnActionAskedForWhileOneRunsIsIgnored) {
  // The hook starts a second action from inside the first one's request, the way a nested event
  // loop could.
  downloads->during = [&](const std::string& call) {
    if (call.starts_with("DownloadPkgCatUpdateList")) manager->RunDownloadAction("doDownloadPackageList");
  };
  manager->RunDownloadAction("doUpdateCatalog");
  // The inner action is dropped and not queued: its request does not turn up even after the outer
  // one has finished.
  EXPECT_EQ(downloads->calls, (std::vector<std::string>{"DownloadPkgCatUpdateList '' sync"}));
  // The same action runs now, so the block ends with the outer action. The hook stays quiet here
  // because it only reacts to the update list request.
  manager->RunDownloadAction("doDownloadPackageList");
  EXPECT_EQ(downloads->calls.back(), "DownloadPurchasedPkgList sync");
}

TEST_F(LeafwardenDownloadTest, APackageDownloadDuringAnActionLeavesTheActionsDialogActive) {
  SetOnline(true);
  CDownloadDialog* before = nullptr;
  CDownloadDialog* after = nullptr;
  downloads->during = [&](const std::string& call) {
    // DownloadTitle below makes requests that enter this hook again. Without this check it would
    // call itself without end.
    if (!call.starts_with("DownloadPurchasedPkgList")) return;
    before = manager->ActiveDownloadDialog();
    manager->DownloadTitle("inner");
    after = manager->ActiveDownloadDialog();
  };
  manager->RunDownloadAction("doDownloadPackageList");
  // Checked first because two null pointers would also pass the comparison that follows.
  EXPECT_TRUE(before);
  EXPECT_EQ(after, before);
  // Index 0 is the purchased list request and index 1 the nested package. Unlike a second action,
  // a package download is let through while an action runs.
  EXPECT_EQ(downloads->calls.at(1), "DownloadPkg inner " + home.Folder() + "/packages/inner.dpk sync");
  EXPECT_FALSE(manager->ActiveDownloadDialog());
}

TEST_F(LeafwardenDownloadTest, APackageDownloadShowsThePagesTitleAndFetchesBothConfigurations) {
  SetOnline(true);
  navigation->packageTitle = "Catalogue Title";
  std::vector<std::string> lines;
  downloads->during = [&](const std::string& call) {
    // The space after the name keeps DownloadPkgConfig requests out, so `lines` holds what was
    // shown during the package itself.
    if (call.starts_with("DownloadPkg ")) lines = DialogLines();
  };
  manager->DownloadTitleNamed("song1", std::string("Page <b>Title</b>"));
  const std::string file = home.Folder() + "/packages/song1.dpk";
  // The package comes first, then its configuration in mode 0 and in mode 1.
  EXPECT_EQ(downloads->calls, (std::vector<std::string>{"DownloadPkg song1 " + file + " sync",
                                                        "DownloadPkgConfig song1 0 sync", "DownloadPkgConfig song1 1 sync"}));
  // The title handed in wins over the navigation manager's "Catalogue Title", and its tags appear
  // as typed.
  EXPECT_EQ(lines, (std::vector<std::string>{"Downloading", "1 of 3 kb", "File: 1 of 1", "Title: Page <b>Title</b>"}));
  EXPECT_TRUE(messages.empty());

  downloads->calls.clear();
  manager->DownloadTitle("song2");
  // With no title given, the one the navigation manager finds for the code is shown.
  EXPECT_EQ(lines.back(), "Title: Catalogue Title");
}

TEST_F(LeafwardenDownloadTest, PackageDownloadsRefuseCodesThatLeaveTheFolderAndAskToConnectFirst) {
  SetOnline(true);
  // The code becomes a file name in the packages folder: "../evil" would climb out of it, "a/b"
  // would name a subfolder and an empty code gives no name.
  for (const char* code : {"../evil", "a/b", ""}) manager->DownloadTitle(code);
  EXPECT_TRUE(downloads->calls.empty());

  SetOnline(false);
  yesAnswer = false;
  manager->DownloadTitle("song1");
  EXPECT_TRUE(downloads->calls.empty());
  // Just one question in all, so the three refused codes did not ask to connect. The empty
  // `messages` below likewise covers both the refusals and the user's no.
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].starts_with("Connection Request: In order to download titles"));
  EXPECT_TRUE(messages.empty());

  // The online check still answers false after the user agrees, so the attempt fails, is reported
  // and no request is made.
  yesAnswer = true;
  manager->DownloadTitle("song1");
  EXPECT_TRUE(downloads->calls.empty());
  EXPECT_EQ(messages, (std::vector<std::string>{"Connection Request: Attempt to connect to the Internet failed"}));
}

TEST_F(LeafwardenDownloadTest, APackageThatFailsIsReportedOnce) {
  SetOnline(true);
  downloads->result = E_FAIL;
  manager->DownloadTitle("song1");
  // One request only: after the package fails, neither of its configurations is asked for.
  EXPECT_EQ(downloads->calls.size(), 1u);
  EXPECT_EQ(messages, (std::vector<std::string>{"Download Failed: Downloading title failed\n"}));
  // The view returns to state 1 after a failure too.
  EXPECT_EQ(navigation->viewStates, (std::vector<int>{0, 1}));
}

TEST_F(LeafwardenDownloadTest, ThePurchasedListDownloadsItsOnePackageWithTheDialogsProgress) {
  SetOnline(true);
  downloads->purchasedList =
      R"(<Nerb:PurchasedPackageList xmlns:Nerb="urn:schemas-corvane:nerb">)"
      R"(<Nerb:PurchasedPackage PackageCode="bought1" ModificationTime="2024-01-01T00:00:00" Title="Bought"/>)"
      R"(<Nerb:PurchasedPackage PackageCode="skipped" ModificationTime="2024-01-01T00:00:00" Download="0"/>)"
      R"(</Nerb:PurchasedPackageList>)";
  std::vector<std::string> lines;
  downloads->during = [&](const std::string& call) {
    if (call.starts_with("DownloadPkg ")) lines = DialogLines();
  };
  // The fake passes the list to the sink inside the list request, so the package is downloaded
  // while the action's dialog is still open.
  manager->RunDownloadAction("doDownloadPurchasedCMLEntries");
  // The entry with Download="0" is left out. One package remains, so no title list is shown, and
  // on this path no configurations are fetched.
  EXPECT_EQ(downloads->calls, (std::vector<std::string>{"DownloadPurchasedPkgList sync",
                                                        "DownloadPkg bought1 " + home.Folder() + "/packages/bought1.dpk sync"}));
  EXPECT_EQ(lines, (std::vector<std::string>{"Downloading", "1 of 3 kb", "File: 1 of 1", "Title: Bought"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(LeafwardenDownloadTest, TheUserPicksFromSeveralPurchasedPackagesAndCancelDownloadsNone) {
  SetOnline(true);
  downloads->purchasedList =
      R"(<Nerb:PurchasedPackageList xmlns:Nerb="urn:schemas-corvane:nerb">)"
      R"(<Nerb:PurchasedPackage PackageCode="one" ModificationTime="t" Title="One"/>)"
      R"(<Nerb:PurchasedPackage PackageCode="two" ModificationTime="t" Title="Two"/>)"
      R"(<Nerb:PurchasedPackage PackageCode="three" ModificationTime="t" Title="Three"/>)"
      R"(</Nerb:PurchasedPackageList>)";
  const auto answerChooser = [&](bool ok) {
    // `ok` is copied because the hook outlives this call of answerChooser. The hook runs before
    // the fake hands over the list, so the title list does not exist yet at this point.
    downloads->during = [ok](const std::string& call) {
      if (!call.starts_with("DownloadPurchasedPkgList")) return;
      // The title list opens once the list has been handed over: answer it from its own loop.
      QTimer::singleShot(0, [ok] {
        auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        auto* titles = chooser->findChild<QListWidget*>();
        ASSERT_TRUE(titles);
        ASSERT_EQ(titles->count(), 3);
        // Unchecks "Two", so accepting leaves "one" and "three" to be downloaded.
        titles->item(1)->setCheckState(Qt::Unchecked);
        ok ? chooser->accept() : chooser->reject();
      });
    };
  };
  answerChooser(true);
  manager->RunDownloadAction("doDownloadPurchasedCMLEntries");
  const std::string folder = home.Folder() + "/packages/";
  EXPECT_EQ(downloads->calls, (std::vector<std::string>{"DownloadPurchasedPkgList sync",
                                                        "DownloadPkg one " + folder + "one.dpk sync",
                                                        "DownloadPkg three " + folder + "three.dpk sync"}));
  downloads->calls.clear();
  // Rejecting downloads nothing, although two titles are still checked at that moment.
  answerChooser(false);
  manager->RunDownloadAction("doDownloadPurchasedCMLEntries");
  EXPECT_EQ(downloads->calls, (std::vector<std::string>{"DownloadPurchasedPkgList sync"}));
}

TEST_F(LeafwardenDownloadTest, WithoutADialogThePurchasedListQueuesBackgroundJobsIntoThePackagesFolder) {
  // With no install path set, the file goes to GetPackagesFolder(), whose result already ends in a
  // separator, as the expected path below shows.
  settings::WriteSetting(L"Installation", L"PackageInstallPath", L"");
  const std::string list = R"(<Nerb:PurchasedPackageList xmlns:Nerb="urn:schemas-corvane:nerb">)"
                           R"(<Nerb:PurchasedPackage PackageCode="bought1" ModificationTime="t" Title="Bought"/>)"
                           R"(</Nerb:PurchasedPackageList>)";
  ASSERT_TRUE(downloads->sink);
  // Called directly and not through an action, so no dialog is active and the package is requested
  // async instead of sync.
  EXPECT_EQ(downloads->sink->ProcessPurchasedPkgList(reinterpret_cast<const BYTE*>(list.data()),
                                                     static_cast<ULONG>(list.size())), S_OK);
  ASSERT_EQ(downloads->calls.size(), 1u);
  EXPECT_EQ(downloads->calls[0], "DownloadPkg bought1 " + settings::GetPackagesFolder() + "bought1.dpk async");

  // A broken list downloads nothing and is no failure; a package failing off line is one.
  downloads->calls.clear();
  // 7 is the length of "<broken" without its terminating zero.
  EXPECT_EQ(downloads->sink->ProcessPurchasedPkgList(reinterpret_cast<const BYTE*>("<broken"), 7), S_OK);
  EXPECT_TRUE(downloads->calls.empty());
  downloads->result = E_FAIL;
  SetOnline(false);
  EXPECT_EQ(downloads->sink->ProcessPurchasedPkgList(reinterpret_cast<const BYTE*>(list.data()),
                                                     static_cast<ULONG>(list.size())), E_FAIL);
}

TEST_F(LeafwardenDownloadTest, TheDataSinkForwardsToTheNavigationManagerAndGoesWithShutDown) {
  ASSERT_TRUE(downloads->sink);
  // A reference of its own keeps the sink alive: Uninitialize makes the fake let go of its one
  // during ShutDown.
  com::ComPtr<INerbDownloadData> sink = downloads->sink;
  // The fake navigation manager keeps no downloaded data.
  EXPECT_EQ(sink->ProcessPkgConfig(L"/nowhere"), E_NOTIMPL);
  manager->ShutDown();
  EXPECT_EQ(downloads->calls.back(), "Uninitialize");
  // The sink can outlive the manager's shutdown, and then answers with a failure.
  EXPECT_EQ(sink->ProcessPurchasedPkgList(nullptr, 0), E_FAIL);
  // Keeps TearDown from shutting the manager down a second time.
  manager = nullptr;
}

TEST_F(LeafwardenDownloadTest, LibraryPagesReportTheLogOnStateAsTheirMetaElementsSay) {
  const struct {
    const char* content;
    bool loggedOn;
    const char* name;
  } steps[] = {
      {"customerLoggedOn:Ann Smith", true, "Ann Smith"},
      {"customerLoggedOn:Bob", true, "Ann Smith"},  // already logged on: nothing changes
      {"CUSTOMERLOGGEDOFF", false, "Ann Smith"},    // a log-off keeps the name
      {"CustomerLoggedOn:Carl", false, "Ann Smith"},  // the log-on prefix is exact
      {"customerLoggedOn:", true, ""},
  };
  // The steps build on each other, so their order matters: the last one can set an empty name only
  // because the third logged the customer off.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.content);
    manager->OnPageDocumentComplete(std::string(R"([{"name":"serverSideStatus","content":")") + step.content +
                                    R"(","time":null,"title":null}])");
    EXPECT_EQ(manager->IsCustomerLoggedOn(), step.loggedOn);
    EXPECT_EQ(manager->CustomerName(), step.name);
  }
}

TEST_F(LeafwardenDownloadTest, LibraryPagesRequestDownloadsAndCompleteBackgroundJobsOnceTheCatalogueWasUpdated) {
  SetOnline(true);
  settings::WriteSetting(L"Installation", L"CatalogUpdated", L"");
  std::vector<std::string> lines;
  downloads->during = [&](const std::string& call) {
    if (call.starts_with("DownloadPkg ")) lines = DialogLines();
  };
  // The two elements are handled in page order: the package with both configurations first, then
  // the catalogue action.
  manager->OnPageDocumentComplete(
      R"([{"name":"getPackage","content":"song1","time":null,"title":"From <i>Page</i>"},)"
      R"( {"name":"startProgrammaticAction","content":"doUpdateCatalog","time":null,"title":null}])");
  const std::string file = home.Folder() + "/packages/song1.dpk";
  EXPECT_EQ(downloads->calls, (std::vector<std::string>{"DownloadPkg song1 " + file + " sync",
                                                        "DownloadPkgConfig song1 0 sync", "DownloadPkgConfig song1 1 sync",
                                                        "DownloadPkgCatUpdateList '' sync"}));
  // Stops here when the hook never ran, since back() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Title: From <i>Page</i>");

  downloads->calls.clear();
  navigation->viewStates.clear();
  settings::WriteSetting(L"Installation", L"CatalogUpdated", L"2024-02-03");
  // A page without META elements is enough to complete the background job, now that CatalogUpdated
  // is no longer empty.
  manager->OnPageDocumentComplete("[]");
  EXPECT_EQ(downloads->calls, (std::vector<std::string>{"ProcessCompletedAsyncJob"}));
  EXPECT_EQ(navigation->viewStates, (std::vector<int>{0, 1}));
  settings::WriteSetting(L"Installation", L"CatalogUpdated", L"");
}

TEST_F(LeafwardenDownloadTest, AnUpdateListFetchesItsNewFilesThenTheConfigurationsUntilPackagesAreInstalled) {
  UseLibraryClass(&com::CreateInstanceOf<navigation::testing::FakeLibrary>);
  // Of the four files listed below only 2004-5-12-4 is newer than this. 2004-5-12-3 is the same
  // update, 2004-5-11-9 is from an earlier day despite its higher last number, and catalog.xml
  // carries no date.
  settings::WriteSetting(L"Installation", L"CatalogUpdated", L"2004-5-12-3");
  navigation->installed = {{"free1", false}, {"paid1", true}};
  const std::string list = home.Folder() + "/list.xml";
  transfer::testing::WriteFile(list, R"(<Nerb:PackageCatalogUpdateList xmlns:Nerb="urn:schemas-corvane:nerb">)"
                                     R"(<Nerb:PackageCatalogUpdate FileName="PCUpdate2004-5-12-3.xml"/>)"
                                     R"(<Nerb:PackageCatalogUpdate FileName="PCUpdate2004-5-12-4.xml"/>)"
                                     R"(<Nerb:PackageCatalogUpdate FileName="PCUpdate2004-5-11-9.xml"/>)"
                                     R"(<Nerb:PackageCatalogUpdate FileName="catalog.xml"/>)"
                                     R"(</Nerb:PackageCatalogUpdateList>)");
  ASSERT_TRUE(downloads->sink);
  EXPECT_EQ(downloads->sink->ProcessPkgCatUpdateList(com::FromUtf8(list).c_str()), S_OK);
  // The requests are compared as soon as the call returns, so they must all have been made by
  // then. The configurations follow the update file, 0 for the free package and 1 for the
  // purchased one.
  EXPECT_EQ(downloads->calls, (std::vector<std::string>{"DownloadPkgCatUpdate PCUpdate2004-5-12-4.xml async",
                                                        "DownloadPkgConfig free1 0 async", "DownloadPkgConfig paid1 1 async"}));
  EXPECT_EQ(Setting(L"CatalogUpdating"), "0");
  EXPECT_EQ(manager->GetCatalogUpdateStatusText(), "");

  // Installing package files stops every later update.
  manager->InstallPackages({});
  downloads->calls.clear();
  EXPECT_EQ(downloads->sink->ProcessPkgCatUpdateList(com::FromUtf8(list).c_str()), S_OK);
  EXPECT_TRUE(downloads->calls.empty());
  settings::WriteSetting(L"Installation", L"CatalogUpdated", L"");
}

TEST_F(LeafwardenDownloadTest, AnAppliedUpdateFileBecomesTheLastUpdateButNeverAsZero) {
  auto recorder = com::MakeObject<download::testing::RecordingSink>();
  // The fake navigation manager now answers queries for the data sink with the recorder. This
  // happens after StartUp, so the manager's sink has to look it up when data arrives.
  navigation->dataSink = com::ComPtr<INerbDownloadData>(recorder.Get());
  const std::string update = "<update/>";
  const auto process = [&] {
    return downloads->sink->ProcessPkgCatUpdate(reinterpret_cast<const BYTE*>(update.data()),
                                                static_cast<ULONG>(update.size()));
  };
  settings::WriteSetting(L"Installation", L"CatalogUpdated", L"2004-5-12-3");
  settings::WriteSetting(L"Installation", L"CatalogUpdating", L"2004-5-12-4");
  EXPECT_EQ(process(), S_OK);
  // Success copies CatalogUpdating into CatalogUpdated, here moving it from 2004-5-12-3 to
  // 2004-5-12-4.
  EXPECT_EQ(Setting(L"CatalogUpdated"), "2004-5-12-4");
  // "0" is also what a finished update list leaves in this setting. Copying it would lose the date
  // of the last update.
  settings::WriteSetting(L"Installation", L"CatalogUpdating", L"0");
  EXPECT_EQ(process(), S_OK);
  EXPECT_EQ(Setting(L"CatalogUpdated"), "2004-5-12-4");
  recorder->processResult = E_FAIL;
  settings::WriteSetting(L"Installation", L"CatalogUpdating", L"2004-5-13-1");
  EXPECT_EQ(process(), E_FAIL);
  // When the navigation manager's sink fails, the file does not count as applied and the earlier
  // date stays.
  EXPECT_EQ(Setting(L"CatalogUpdated"), "2004-5-12-4");
  // Three copies of the same entry: the data was forwarded each time, including the "0" case and
  // the one that failed.
  EXPECT_EQ(recorder->calls, (std::vector<std::string>(3, "PkgCatUpdate:<update/>")));
  settings::WriteSetting(L"Installation", L"CatalogUpdated", L"");
}

} // namespace
} // namespace pages::testing
