// The manager's answers to the catalogue update's reports, the stamp of a completed update,
// the newness test that records the update in progress, and the start-up steps of the update
// over a fake download manager.
#include "content/pages/tests/LeafwardenFixture.h"
// (first: it settles which HWND is which)
#include "content/navigation/tests/FakeLibrary.h"
#include "content/pages/update/CatalogUpdatedStamp.h"
#include "platform/transfer/tests/HttpTestServer.h"

#include <algorithm>

namespace pages::testing {
namespace {

// The empty default makes a missing value and a blank one compare alike, so SetUp can reset a
// value by writing an empty text.
std::string Installation(const wchar_t* value) { return settings::ReadSettingText(L"Installation", value, ""); }

class CatalogUpdateResponseTest : public LeafwardenTest {
 protected:
  void SetUp() override {
    LeafwardenTest::SetUp();
    for (const wchar_t* value : {L"CatalogUpdated", L"CatalogUpdated_", L"CatalogUpdating", L"InitialCatalogUpdate"})
      settings::WriteSetting(L"Installation", value, L"");
    UseNavigationManager();
    UseDownloadManager();
    UseLibraryClass(&com::CreateInstanceOf<navigation::testing::FakeLibrary>);
  }
  void StartUp() {
    Create();
    ASSERT_EQ(manager->StartUp(), S_OK);
  }
  void TearDown() override {
    // A test that never calls StartUp may have no manager here. One that shut it down itself
    // reaches this second call, so ShutDown has to bear being repeated.
    if (manager) manager->ShutDown();
    LeafwardenTest::TearDown();
  }
};

TEST_F(CatalogUpdateResponseTest, EachCodeHasItsOneEffectAndIsAnsweredWithOne) {
  StartUp();
  settings::WriteSetting(L"Installation", L"CatalogUpdated_", L"2004-5-12-9");
  const struct {
    long code;
    std::vector<int> viewStates;
    const char* catalogUpdated;
  } cases[] = {
      {0, {0}, ""}, {1, {1}, ""}, {2, {}, ""}, {5, {}, ""}, {3, {}, "2004-5-12-9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Start-up may already have set view states, and an earlier row may have left its own; both
    // records are emptied so that each row sees the effect of its code alone.
    navigation->viewStates.clear();
    settings::WriteSetting(L"Installation", L"CatalogUpdated", L"");
    EXPECT_EQ(manager->OnCatalogUpdateResponse(c.code, 7), 1);
    EXPECT_EQ(navigation->viewStates, c.viewStates);
    EXPECT_EQ(Installation(L"CatalogUpdated"), c.catalogUpdated);
  }
  // The prepared text is copied, not used up.
  EXPECT_EQ(Installation(L"CatalogUpdated_"), "2004-5-12-9");
}

TEST_F(CatalogUpdateResponseTest, AfterAStopWhileTheListWasFetchedTheListIsProcessedNoFurther) {
  StartUp();
  navigation->installed = {{"free1", false}};
  const std::string list = home.Folder() + "/list.xml";
  // The list is well formed and names one update file, so the failure expected below comes from
  // the stop and not from an unreadable or empty list.
  transfer::testing::WriteFile(list, R"(<Nerb:PackageCatalogUpdateList xmlns:Nerb="urn:schemas-corvane:nerb">)"
                                     R"(<Nerb:PackageCatalogUpdate FileName="PCUpdate2004-5-12-4.xml"/>)"
                                     R"(</Nerb:PackageCatalogUpdateList>)");
  // Calls made during start-up are dropped; whatever is recorded from here on would be work done
  // after the stop.
  downloads->calls.clear();
  EXPECT_EQ(manager->OnCatalogUpdateResponse(kCatalogUpdateListStopped, 0), 1);
  EXPECT_EQ(downloads->sink->ProcessPkgCatUpdateList(com::FromUtf8(list).c_str()), E_FAIL);
  EXPECT_TRUE(downloads->calls.empty());
  EXPECT_EQ(manager->GetCatalogUpdateStatusText(), "");
}

TEST(CatalogUpdatedStamp, ACompletedUpdateIsStampedWithItsUtcDayOrThePreparedText) {
  const struct {
    const char* prepared;
    std::time_t now;
    const char* stamp;
  } cases[] = {
      {"", 1078488000, "2004-3-5"},     // 2004-03-05 12:00 UTC: no leading zeros
      {"", 1735689599, "2024-12-31"},   // the last second of a year
      {"", 1735689600, "2025-1-1"},
      {"2004-5-12-9", 1078488000, "2004-5-12-9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamp);
    // Prepared text wins over the clock: 1078488000 gives 2004-3-5 in the first row, but
    // 2004-5-12-9 in the last.
    EXPECT_EQ(CompletedCatalogStamp(c.prepared, c.now), c.stamp);
  }
}

TEST_F(CatalogUpdateResponseTest, ANewUpdateFileIsRecordedAsTheOneInProgress) {
  const struct {
    const char* file;
    const char* stored;
    bool applied;
    const char* updating;
  } cases[] = {
      {"PCUpdate2004-5-12-4.xml", "2004-5-12-3", true, "2004-5-12-4"},
      {"PCUpdate2004-5-12-3.xml", "2004-5-12-3", false, "0"},
      {"catalog.xml", "", false, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    settings::WriteSetting(L"Installation", L"CatalogUpdated", com::FromUtf8(c.stored).c_str());
    // The first row leaves 2004-5-12-4 here. Without the reset the second row, whose file equals
    // the stored stamp and is refused, would not find its expected 0.
    settings::WriteSetting(L"Installation", L"CatalogUpdating", L"0");
    EXPECT_EQ(ShouldApplyCatalogUpdate(c.file), c.applied);
    EXPECT_EQ(Installation(L"CatalogUpdating"), c.updating);
  }
}

TEST_F(CatalogUpdateResponseTest, OnLineStartUpFetchesTheConfigurationAndRunsTheListOnlyUpdateAfterEarlierJobs) {
  // Written before StartUp because the update's list request carries this stamp, as the count of
  // calls below checks.
  settings::WriteSetting(L"Installation", L"CatalogUpdated", L"2004-5-12-3");
  web::SetInternetOnlineCheck([] { return true; });
  StartUp();
  // Shut-down waits for the update's worker, which calls the download manager too.
  manager->ShutDown();
  const std::vector<std::string>& calls = downloads->calls;
  // Guards the range below, which would run past the end with fewer than two calls.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
            (std::vector<std::string>{"ProcessCompletedAsyncJob", "DownloadServerConfig  sync"}));
  // Only the first two calls have a fixed place. These later ones are counted wherever they occur,
  // so their order may vary.
  EXPECT_EQ(std::ranges::count(calls, "DownloadPkgCatUpdateList '2004-5-12-3' sync"), 1);
  EXPECT_EQ(std::ranges::count(calls, "DownloadStyleSheets async"), 1);
  EXPECT_EQ(navigation->viewStates, (std::vector<int>{0, 1}));
  // SetUp blanked this value, so the 2 was written during this run.
  EXPECT_EQ(Installation(L"InitialCatalogUpdate"), "2");
}

} // namespace
} // namespace pages::testing
