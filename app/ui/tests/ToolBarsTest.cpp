// The frame's tool bars: floating with and without a caption, the layout kept in the profile,
// and which transport bars the registered controls give; where the window commands put the
// windows.
#include "app/ui/CTbToolBar.h"
#include "app/ui/ToolBarLayout.h"
#include "app/ui/TransportBarRegistry.h"
#include "app/ui/WindowArrangement.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include "app/ui/tests/TestApp.h"

#include <QApplication>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace app {
namespace {

using testing::App;

// Exercises the tool bars and window geometry without user input. RecordingBar counts the float
// and dock notices, and ToolBarsFrame places two such bars and a plain QToolBar in a shown window.
// The layout tests save one frame's bars through a Profile and load them into another frame, so
// the registry is all the two share. The remaining tests read transport bar types from registry
// entries and check the rectangles computed for cascading and tiling.
class RecordingBar final : public CTbToolBar {
 public:
  using CTbToolBar::CTbToolBar;
  int floats = 0;
  int docks = 0;

 protected:
  void OnFloat() override { ++floats; }
  void OnDock() override { ++docks; }
};

// The window is parent to all three bars and deletes them. Their object names are the numbers
// saved as BarID, and the order in which they are added matches the section numbers 0 to 2 that
// the layout test reads.
struct ToolBarsFrame {
  QMainWindow window;
  RecordingBar* transport;
  RecordingBar* plain;
  QToolBar* main;

  ToolBarsFrame() {
    transport = new RecordingBar(true, &window);
    transport->setObjectName("111");
    plain = new RecordingBar(false, &window);
    plain->setObjectName("112");
    main = new QToolBar(&window);
    main->setObjectName("59392");
    for (QToolBar* bar : {static_cast<QToolBar*>(transport), static_cast<QToolBar*>(plain), main})
      window.addToolBar(Qt::TopToolBarArea, bar);
    transport->EnableDocking(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    window.resize(600, 400);
    window.show();
  }
};

// Gives the same key and profile name on each call. Tests that use it make a TestHome beforehand.
registry::Profile TestProfile() {
  registry::Profile profile;
  profile.SetRegistryKey("Corvane");
  profile.SetProfileName("Zolm");
  return profile;
}

TEST(CTbToolBar, FloatsWithItsCaptionAndDocksBack) {
  App();
  ToolBarsFrame frame;
  frame.transport->FloatAt(QPoint(300, 200));
  EXPECT_TRUE(frame.transport->isWindow());
  EXPECT_FALSE(frame.transport->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(frame.transport->floats, 1);
  // Built with false as its first argument, this bar floats without a frame, while the transport
  // bar keeps its caption.
  frame.plain->FloatAt(QPoint(10, 10));
  EXPECT_TRUE(frame.plain->windowFlags() & Qt::FramelessWindowHint);
  frame.transport->Redock();
  EXPECT_FALSE(frame.transport->isWindow());
  EXPECT_EQ(frame.transport->docks, 1);
  EXPECT_EQ(frame.window.toolBarArea(frame.transport), Qt::TopToolBarArea);
}

TEST(ToolBarLayout, CaptionedFloatingBarComesBackAfterARestart) {
  App();
  registry::testing::TestHome home;
  registry::Profile profile = TestProfile();
  {
    // This frame ends with the block, before the restarted one is made, so the second can learn
    // the floating state only from the profile.
    ToolBarsFrame frame;
    frame.transport->FloatAt(QPoint(320, 240));
    SaveBarState(frame.window, profile, "ToolBar\\");
  }
  EXPECT_EQ(profile.GetProfileInt("ToolBar\\-Summary", "Bars", 0), 3u);
  // Only the floating CTbToolBar's section says so.
  struct Case {
    int number;
    UINT barId;
    UINT isTbToolBar;
    UINT hasCaption;
  };
  // The default of 9 is neither 0 nor 1, so a value that was never written fails the check instead
  // of passing for a stored 0.
  for (const Case c : {Case{0, 111, 1, 1}, Case{1, 112, 0, 0}, Case{2, 59392, 0, 0}}) {
    SCOPED_TRACE(c.number);
    const std::string section = "ToolBar\\-Bar" + std::to_string(c.number);
    EXPECT_EQ(profile.GetProfileInt(section.c_str(), "BarID", 0), c.barId);
    EXPECT_EQ(profile.GetProfileInt(section.c_str(), "IsTbToolBar", 9), c.isTbToolBar);
    EXPECT_EQ(profile.GetProfileInt(section.c_str(), "HasCaption", 9), c.hasCaption);
  }
  ToolBarsFrame restarted;
  LoadBarState(restarted.window, profile, "ToolBar\\");
  EXPECT_TRUE(restarted.transport->isWindow());
  EXPECT_FALSE(restarted.transport->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(restarted.plain->isWindow());
}

TEST(ToolBarLayout, NoSummaryRestoresNothing) {
  App();
  registry::testing::TestHome home;
  ToolBarsFrame frame;
  // Nothing has been saved in this fresh home, so loading must leave the bars docked as the
  // frame's constructor put them.
  LoadBarState(frame.window, TestProfile(), "ToolBar\\");
  EXPECT_FALSE(frame.transport->isWindow());
}

TEST(TransportBarRegistry, BarTypesAndTheLastOfEachType) {
  registry::testing::TestHome home;
  const std::string key = kTransportControlsKey;
  EXPECT_TRUE(ReadTransportBars().empty()) << "no controls registered: no bars";
  registry::WriteDword(HKEY_LOCAL_MACHINE, key + "\\{A}", "Bar Type", 0);
  registry::WriteDword(HKEY_LOCAL_MACHINE, key + "\\{B}", "Bar Type", 7);
  registry::WriteDword(HKEY_LOCAL_MACHINE, key + "\\{C}", "Bar Type", 2);
  registry::WriteDword(HKEY_LOCAL_MACHINE, key + "\\{D}", "Bar Type", 2);
  registry::WriteDword(HKEY_LOCAL_MACHINE, key + "\\{E}", "Bar Type", 3);
  const std::map<std::uint8_t, std::string> bars = ReadTransportBars();
  // Type 2 gives bar 1 and type 3 gives bar 2, while the out-of-range 7 falls to bar 0. {C} and
  // {D} share type 2, and the later {D} is kept.
  EXPECT_EQ(bars, (std::map<std::uint8_t, std::string>{{0, "{B}"}, {1, "{D}"}, {2, "{E}"}}));
  EXPECT_EQ(TransportBarControlId(1), 112);
}

} // namespace
} // namespace app

namespace app {
namespace {

// Three windows plus the main one give four rectangles. In the cascade each is 900 x 630, nine
// tenths of the area, and sits 20 right and 24 down from the one before, so the last starts at 3 x
// 20 = 60 and 3 x 24 = 72.
TEST(WindowArrangement, CascadeAndTileGeometry) {
  const std::vector<QRect> cascade = CascadeRects(QSize(1000, 700), 3, {4, 4, 20});
  ASSERT_EQ(cascade.size(), 4u);
  EXPECT_EQ(cascade[0], QRect(0, 0, 900, 630));
  EXPECT_EQ(cascade[1], QRect(20, 24, 900, 630));
  EXPECT_EQ(cascade[3].topLeft(), QPoint(60, 72)) << "the main window comes last";

  struct Case {
    bool horizontally;
    QRect main;
    QRect third;
  };
  // Four tiles share the area evenly: 700 / 4 = 175 high when horizontal, 1000 / 4 = 250 wide
  // otherwise. The last begins at 3 x 175 = 525 or 3 x 250 = 750. Unlike in the cascade, the main
  // window comes first here.
  for (const Case c : {Case{true, QRect(0, 0, 1000, 175), QRect(0, 525, 1000, 175)},
                       Case{false, QRect(0, 0, 250, 700), QRect(750, 0, 250, 700)}}) {
    SCOPED_TRACE(c.horizontally);
    const std::vector<QRect> tiles = TileRects(QSize(1000, 700), 3, c.horizontally);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0], c.main);
    EXPECT_EQ(tiles[3], c.third);
  }
}

} // namespace
} // namespace app
