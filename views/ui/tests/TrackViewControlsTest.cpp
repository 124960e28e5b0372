// The track view's zooms, scrolling, stored settings, status text and context menu.
#include "views/ui/tests/TrackViewFixture.h"

#include "platform/registry/Profile.h"
#include "views/model/BlockPaneSettings.h"
#include "views/model/TimeGrid.h"
#include "views/model/TrackViewSettings.h"

#include <QContextMenuEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace views::test {
namespace {

using TrackViewControls = TrackViewFixture;

// The default of -2 comes back for an entry that was never written, so a missing value cannot pass
// for one of the zooms or grid words expected here.
int Stored(const char* section, const char* entry) {
  return static_cast<int>(registry::Profile().GetProfileInt(section, entry, -2));
}

TEST_F(TrackViewControls, AStoredZoomReachesThePaneAndTheZoomButtons) {
  struct Case {
    int stored;
    std::uint16_t ticksPerPixel;
    int disabled;  // the button the zoom disables, 0 for none
  };
  // 700 is cut to 512 and 0 is raised to 1; at each limit one button goes dead, while 48 lies
  // between them and leaves both usable.
  const Case cases[] = {{700, 512, kZoomXGrowControl}, {1, 1, kZoomXShrinkControl},
                        {0, 1, kZoomXShrinkControl}, {48, 48, 0}};
  for (const Case& c : cases) {
    view.reset();  // it stores its own zoom as it goes
    // Written only after the old view is gone: Reopen destroys a view that still exists, and its
    // saved zoom would replace this value.
    registry::Profile().WriteProfileInt(kTrackViewSection, "Zoom X", c.stored);
    Reopen();
    EXPECT_EQ(Pane().TicksPerPixel(), c.ticksPerPixel) << c.stored;
    for (int id : {kZoomXGrowControl, kZoomXShrinkControl}) {
      // The frame's map holds only the controls the view has set. Without the count, operator[]
      // would insert false for an untouched button and make it look disabled.
      const bool disabled = frame.controls.count(id) && !frame.controls[id];
      EXPECT_EQ(disabled, id == c.disabled) << c.stored << " control " << id;
    }
  }
}

TEST_F(TrackViewControls, AZoomStepRezoomsThePaneAndRangeAndIsStored) {
  view->ZoomX(false);  // 64 -> 48
  EXPECT_EQ(Pane().TicksPerPixel(), 48);
  EXPECT_EQ(Stored(kTrackViewSection, "Zoom X"), 48);
  // 100 measures of 3840 ticks are 384000 ticks; at 48 ticks a pixel that is 8000 pixels, or 400
  // bar steps of 20.
  EXPECT_EQ(view->HorizontalBar()->maximum(), 384000 / 48 / 20) << "an empty song spans 100 measures";
  view->ZoomY(true);
  EXPECT_EQ(view->Rows().RowZoom(), kDefaultZoomY + 1);
  EXPECT_EQ(Stored(kTrackViewSection, "Zoom Y"), kDefaultZoomY + 1);
}

TEST_F(TrackViewControls, ScrollBarStepsMoveThePaneInTwentyPixelUnits) {
  view->ScrollHorizontal(1);
  view->ScrollHorizontal(1);
  EXPECT_EQ(Pane().GetScrollOrigin().x(), 40);
  // Moving by the bar leaves its value at exactly origin / 20, without the extra step that a
  // scroll to the play position adds.
  EXPECT_EQ(view->HorizontalBar()->value(), 2);
  view->ScrollHorizontal(2);  // a page left from 2 stops at 0
  EXPECT_EQ(Pane().GetScrollOrigin().x(), 0);
  EXPECT_EQ(view->HorizontalBar()->value(), 0);
  view->ScrollHorizontal(2);
  EXPECT_EQ(Pane().GetScrollOrigin().x(), 0) << "nothing left of the start";
  view->ScrollVertical(1);
  EXPECT_EQ(Pane().GetScrollOrigin().y(), 20);
  // The second argument is a bar position, not pixels: 7 * 20 = 140.
  view->ScrollHorizontal(4, 7);  // the thumb
  EXPECT_EQ(Pane().GetScrollOrigin().x(), 140);
  // The cases build on each other: the first goes from 140 to 160 and the second comes back. 120
  // is the angle delta of one wheel notch.
  for (auto [delta, x] : {std::pair{-120, 160}, std::pair{120, 140}}) {
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.get(), &wheel);
    EXPECT_EQ(Pane().GetScrollOrigin().x(), x) << "one line a wheel step, down is right";
  }
}

TEST_F(TrackViewControls, ThePlayPositionScrollsThePaneAsTheSwitchesSay) {
  // At the starting zoom of 64 ticks a pixel the block is 24000 pixels long, which leaves room to
  // scroll to tick 384000 at x 6000.
  Edit([&] { InsertBlock(1, 0, 3840 * 400, 0x00123456); });  // a long song
  Settle();
  struct Case {
    const char* what;
    bool playing, follow, lock;
    std::int32_t tick;
    int originX;  // -1: the line in the middle of the pane
  };
  const Case cases[] = {
      {"playing and following: the line is kept in the middle", true, true, false, 3840 * 100, -1},
      {"following with scroll lock: the line moves alone", true, true, true, 3840 * 120, 0},
      {"stopped, off screen: the left edge goes to the position", false, false, false, 3840 * 100, 6000},
      {"stopped with scroll lock: nothing scrolls", false, false, true, 3840 * 100, 0},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh view at origin 0, or the scroll of the case before would decide the
    // result.
    Reopen();
    // The transport bits belong to the song, which outlives the reopened views, so each case sets
    // them again.
    doc.SetTransportBits(c.playing ? 1 : 0);
    view->SetFollowPlayback(c.follow);
    view->SetScrollLock(c.lock);
    view->SetPlayPosition(c.tick);
    const int origin = c.originX < 0 ? Pane().TickToX(c.tick) - Pane().width() / 2 : c.originX;
    EXPECT_EQ(Pane().GetScrollOrigin().x(), origin) << c.what;
    // The division drops the remainder and any origin but 0 adds one: 6000 gives 301, and 0 stays
    // 0.
    EXPECT_EQ(view->HorizontalBar()->value(), origin / 20 + (origin != 0)) << c.what;
  }
  doc.SetTransportBits(0);
}

TEST_F(TrackViewControls, ADragNearThePanesEdgesScrollsTheView) {
  // Gives the pane some feedback to lose, so that the empty check after the first scroll means
  // something.
  Pane().SetFeedback({RECT{100, 0, 200, 20}});
  Pane().DragAutoScroll(0, Pane().width() - 5, 100);
  EXPECT_EQ(Pane().GetScrollOrigin().x(), 20) << "right";
  EXPECT_TRUE(Pane().Feedback().empty()) << "the feedback goes first";
  Pane().DragAutoScroll(0, Pane().width() / 2, Pane().height() - 5);
  EXPECT_EQ(Pane().GetScrollOrigin().y(), 20) << "down";
  // Relies on the two scrolls before it: from (20, 20) one call takes 20 off both axes.
  Pane().DragAutoScroll(0, 5, 5);
  EXPECT_EQ(Pane().GetScrollOrigin(), QPoint(0, 0)) << "left and up at once";
  Pane().DragAutoScroll(0, Pane().width() / 2, 100);
  EXPECT_EQ(Pane().GetScrollOrigin(), QPoint(0, 0)) << "away from the edges nothing scrolls";
}

TEST_F(TrackViewControls, ThePaneKeepsItsGridWordWithTheSnapOffBit) {
  view.reset();
  // 32771 is 32768 + 3: the snap-off bit with grid code 3 beneath it.
  registry::Profile().WriteProfileInt(kBlockPaneSection, "Grid", 32771);
  Reopen();
  EXPECT_EQ(Pane().GridCode(), kGridOff) << "the word is past the last code: code 0, snapping still off";
  EXPECT_EQ(frame.grid, kGridOff) << "the grid bar shows it";
  // The view saves its settings as it is destroyed, so the entry is read back after that: the bit
  // survives and the code is now 0.
  view.reset();
  EXPECT_EQ(Stored(kBlockPaneSection, "Grid"), 32768);
}

TEST_F(TrackViewControls, TheMousePositionShowsAsMeasureBeatAndTickInTheStatusBar) {
  // 70 * 64 = 4480, which snaps to 3840, the start of the second measure; measures and beats count
  // from 1, ticks from 0.
  QTest::mouseMove(&Pane(), QPoint(70, 10));  // tick 4480, snapped to the whole-note grid
  EXPECT_EQ(frame.status[kPositionStatusPane], "2:1:0");
  view->SetGrid(kGridOff);
  // With the grid off nothing is rounded: 75 * 64 = 4800 is 960 ticks, one beat, past the second
  // measure's start.
  QTest::mouseMove(&Pane(), QPoint(75, 10));  // 4800: measure 2, beat 2, tick 0
  EXPECT_EQ(frame.status[kPositionStatusPane], "2:2:0");
}

TEST_F(TrackViewControls, TheContextMenuRunsWithItsRowAndTickSet) {
  // -2 differs from the -1 the view reports when no menu is open, so a callback that never ran
  // would show.
  std::int32_t row = -2, tick = -2;
  // Runs inside the frame's TrackContextMenu, while the view still has the context row and tick
  // set.
  frame.onMenu = [&] {
    row = view->ContextRow();
    tick = view->ContextTick();
  };
  frame.menuChoice = 33118;
  // 130 * 64 = 8320 lies 640 past 7680 and 3200 short of 11520. Track 2 is row 1, since tracks
  // count from 1 and rows from 0.
  const QPoint at(130, Band(2).top + 3);  // tick 8320, nearest measure 7680
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, Pane().mapToGlobal(at));
  QCoreApplication::sendEvent(&Pane(), &event);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(tick, 7680);
  EXPECT_EQ(frame.commands, std::vector<int>{33118});
  EXPECT_EQ(view->ContextRow(), -1);
  EXPECT_EQ(view->ContextTick(), -1);
}

} // namespace
} // namespace views::test
