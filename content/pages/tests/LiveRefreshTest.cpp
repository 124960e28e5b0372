// A package download holds the library tab's reloads back while it runs and lets them go
// afterwards, also when the download fails.
#include "content/pages/tests/LeafwardenFixture.h"
// (first: it settles which HWND is which)

namespace pages::testing {
namespace {

class LiveRefreshTest : public LeafwardenTest {
 protected:
  void SetUp() override {
    LeafwardenTest::SetUp();
    settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(home.Folder() + "/packages").c_str());
    UseNavigationManager();
    UseDownloadManager();
    Create(1920, 1080, true);
    ASSERT_EQ(manager->StartUp(), S_OK);
    web::SetInternetOnlineCheck([] { return true; });
  }
  void TearDown() override {
    if (manager) manager->ShutDown();
    LeafwardenTest::TearDown();
  }
  /// The SetLiveRefresh calls the tab manager had so far.
  std::vector<std::string> LiveRefreshCalls() const {
    std::vector<std::string> calls;
    for (const std::string& call : tabs->calls)
      if (call.starts_with("SetLiveRefresh")) calls.push_back(call);
    return calls;
  }
};

TEST_F(LiveRefreshTest, ThePackageDownloadRunsWithTheLibraryTabHeldBack) {
  for (const HRESULT result : {S_OK, E_FAIL}) {
    SCOPED_TRACE(result);
    tabs->calls.clear();
    downloads->result = result;
    std::vector<std::string> during;
    downloads->during = [&](const std::string& call) {
      if (call.starts_with("DownloadPkg ")) during = LiveRefreshCalls();
    };
    manager->DownloadTitle("song1");
    EXPECT_EQ(during, (std::vector<std::string>{"SetLiveRefresh 1 off"}));
    EXPECT_EQ(LiveRefreshCalls(), (std::vector<std::string>{"SetLiveRefresh 1 off", "SetLiveRefresh 1 on"}));
  }
}

} // namespace
} // namespace pages::testing
