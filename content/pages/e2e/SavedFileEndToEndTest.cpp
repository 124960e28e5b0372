// A saved file end to end: saved with a package page in the real player, the main frame
// placed and the left side bar at a width; opened again after all three changed, it restores
// the side bar at once, shows the page and places the frame only once the page has loaded.
#include "content/pages/e2e/EndToEndFixture.h"
// (first: it settles which HWND is which)
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pages/saved/tests/FramePlacement.h"

namespace pages::testing {
namespace {

using pathwardenview::testing::WaitUntil;

using Placement = FramePlacement;

class SavedFileEndToEndTest : public EndToEndTest {
 protected:
  void Place(const Placement& placement) { testing::Place(*manager->MainWindow(), placement); }
  Placement Placed() const { return PlacementOf(*manager->MainWindow()); }
  com::ComPtr<IWMSideBars> SideBars() const {
    com::ComPtr<IWMSideBars> bars;
    manager->MainWindow()->QueryInterface(IWMSideBars::kIid, bars.PutVoid());
    return bars;
  }
  int LeftBarWidth() const {
    int width = -1;
    SideBars()->GetSideBarState(1, &width);
    return width;
  }
  bool PageShown(const std::string& url) const {
    return PlayerLocation() == url && PlayerPageLoaded();
  }
};

TEST_F(SavedFileEndToEndTest, OpeningRestoresTheTabsAtOnceAndThePageBeforeTheFramesPlacement) {
  const std::string saved = m_data.Path() + "/state.zolm";
  ASSERT_TRUE(ShowPageOfNewPackageUntil("Song_1", "", [&] { return PageShown(PageUrl("Song_1", "shop.htm")); }));
  const Placement placement{40, 30, 840, 630, 0};
  Place(placement);
  ASSERT_TRUE(SideBars());
  SideBars()->SetSideBarWidth(1, 230);
  const int width = LeftBarWidth();
  manager->SaveFile(1, saved);
  ASSERT_TRUE(messages.empty());

  const Placement moved{200, 100, 700, 500, 0};
  Place(moved);
  SideBars()->SetSideBarWidth(1, 150);
  ASSERT_NE(LeftBarWidth(), width);
  Navigation<IPathwarden>()->Navigate(navigation::OwnedBstr(PageUrl("Song_1", "index.htm")).Get());
  ASSERT_TRUE(WaitUntil([&] { return PageShown(PageUrl("Song_1", "index.htm")); }));

  manager->LoadSavedFile(1, saved);
  EXPECT_EQ(LeftBarWidth(), width);
  EXPECT_EQ(Placed(), moved) << "the page has not loaded yet";
  EXPECT_TRUE(WaitUntil([&] { return Placed() == placement; })) << PlayerLocation();
  EXPECT_EQ(PlayerLocation(), PageUrl("Song_1", "shop.htm"));
  EXPECT_EQ(host->hostStates, (std::vector<std::string>{"save 1", "load host state"}));
}

} // namespace
} // namespace pages::testing
