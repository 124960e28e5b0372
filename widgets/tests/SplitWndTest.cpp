// The splitter with the program's scroll bars and zoom buttons: which bars and boxes exist,
// how zoom buttons share a bar's place, how they repeat, and how a bar's report reaches every
// pane of its column or row with the same position.
#include "widgets/CZoomSplitWnd.h"
#include "platform/registry/Profile.h"
#include "widgets/FrameSplitter.h"
#include "widgets/ScrollGeometry.h"
#include "widgets/ZoomPictures.h"
#include "widgets/tests/WidgetTestSupport.h"

#include <QWheelEvent>

#include <gtest/gtest.h>

namespace widgets {
namespace {

using test::Press;
using test::Release;

// The only style under which the size box appears, as it fills the corner between the two bars.
constexpr UINT kBothBars = CSplitWnd::kHorzScrollStyle | CSplitWnd::kVertScrollStyle;

struct SplitRig {
  timers::ManualClock clock;
  // Declared before the splitter, which is its child and a member here, so that the splitter is
  // destroyed first and the frame has no child left to delete.
  QWidget frame;
  CZoomSplitWnd splitter{ManualTimers(clock)};
  std::vector<UINT> zooms;

  SplitRig(int rows, int columns, UINT style) {
    frame.resize(400, 300);
    frame.show();
    EXPECT_TRUE(splitter.CreateStatic(&frame, rows, columns, style, kFrameSplitterId));
    splitter.SetMetrics({QSize(16, 16), 16});
    // The handler is given the splitter's parent, not the splitter or the button, and the check
    // inside holds for each zoom of each test that uses this rig.
    splitter.SetZoomHandler([this](QWidget* parent, UINT id) {
      EXPECT_EQ(parent, &frame);
      zooms.push_back(id);
    });
    splitter.setGeometry(0, 0, 400, 300);
  }
  // Returns null when the splitter refuses the button, which the tests use to probe the conditions
  // for having one.
  CZoomBtn* AddHorizontal(UINT id, int column = 1) {
    return splitter.AddZoomButton(0, column, CZoomSplitWnd::kHorizontalButton, id, kZoomOutPicture,
                                  kZoomOutPicture, kZoomOutDisabledPicture);
  }
};

TEST(CSplitWnd, BarsAndSizeBoxFollowTheStyle) {
  struct Case {
    const char* what;
    UINT style;
    bool horizontal, vertical, sizeBox;
  };
  const Case cases[] = {
      {"no bars", 0, false, false, false},
      {"horizontal only", CSplitWnd::kHorzScrollStyle, true, false, false},
      {"vertical only", CSplitWnd::kVertScrollStyle, false, true, false},
      {"both, with the size box", kBothBars, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SplitRig rig(1, 2, c.style);
    for (int column = 0; column < 2; ++column) {
      // The bars exist for each column whatever the style; the style only decides whether they
      // show. Code that looks for a bar must therefore ask for its visibility, not test for null.
      ASSERT_NE(rig.splitter.ScrollBar(Qt::Horizontal, column), nullptr);
      EXPECT_EQ(rig.splitter.ScrollBar(Qt::Horizontal, column)->isVisible(), c.horizontal);
      EXPECT_EQ(rig.splitter.ScrollBar(Qt::Horizontal, column)->Id(), CSplitWnd::kFirstHorzBar + UINT(column));
    }
    EXPECT_EQ(rig.splitter.ScrollBar(Qt::Vertical, 0)->isVisible(), c.vertical);
    EXPECT_EQ(rig.splitter.SizeBox() != nullptr, c.sizeBox);
    const QRect inside = rig.splitter.GetInsideRect();
    // A bar that shows takes its 16 pixels from the panes: both bars leave 384 x 284 of the 400 x
    // 300 splitter.
    EXPECT_EQ(inside.height(), 300 - (c.horizontal ? 16 : 0));
    EXPECT_EQ(inside.width(), 400 - (c.vertical ? 16 : 0));
    // A zoom button on a bar the splitter does not show is not kept.
    EXPECT_EQ(rig.AddHorizontal(102) != nullptr, c.horizontal);
    EXPECT_EQ(rig.splitter.AddZoomButton(0, 0, CZoomSplitWnd::kVerticalButton, 104, kZoomInPicture,
                                         kZoomInPicture, kZoomInDisabledPicture) != nullptr,
              c.vertical);
  }
  // With both bars showing, a refusal below can come only from the one argument that is out of
  // range.
  SplitRig rig(1, 2, kBothBars);
  EXPECT_EQ(rig.splitter.AddZoomButton(0, 1, 2, 102, kZoomOutPicture, kZoomOutPicture, kZoomOutDisabledPicture), nullptr)
      << "no such orientation";
  EXPECT_EQ(rig.splitter.AddZoomButton(0, 5, 0, 102, kZoomOutPicture, kZoomOutPicture, kZoomOutDisabledPicture), nullptr)
      << "no such column";
  EXPECT_EQ(rig.splitter.AddZoomButton(0, 1, 0, 102, 1, 1, 1), nullptr) << "no such picture";
}

TEST(CZoomSplitWnd, ZoomButtonsNarrowUntilTheyFitAndTheBarTakesTheRest) {
  struct Case {
    int count, arrow, column, expected;
  };
  // The width is halved until the buttons fit together, not divided evenly: two in 20 pixels get
  // 8, not 10, and three in 10 go 16, 8, 4, 2. Four in 3 pixels do not fit even at 1 and end at 0,
  // so callers must expect buttons without width.
  const Case cases[] = {{2, 16, 20, 8}, {2, 16, 40, 16}, {1, 16, 16, 16}, {3, 16, 10, 2}, {4, 16, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " buttons in " << c.column);
    EXPECT_EQ(ZoomButtonWidth(c.count, c.arrow, c.column), c.expected);
  }
  SplitRig rig(1, 2, kBothBars);
  CZoomBtn* out = rig.AddHorizontal(102);
  CZoomBtn* in = rig.AddHorizontal(103);
  ASSERT_TRUE(out && in);
  // Make column 1 twenty pixels wide.
  const int gap = rig.splitter.GetInsideRect().width() - rig.splitter.ColumnWidth(0) - rig.splitter.ColumnWidth(1);
  // Only the first column's width is given; the last takes what remains after the gap, here 20
  // pixels.
  rig.splitter.SetColumnWidths({rig.splitter.GetInsideRect().width() - gap - 20});
  ASSERT_EQ(rig.splitter.ColumnWidth(1), 20);
  const QRect bar = rig.splitter.ScrollBar(Qt::Horizontal, 1)->geometry();
  // The two buttons are 8 wide each, which leaves 20 - 16 = 4 for the bar.
  EXPECT_EQ(bar.width(), 4);
  // QRect::right() is the last pixel inside, so the first button starts one further on and the
  // second 8 after that. Buttons stand in the order they were added.
  EXPECT_EQ(out->geometry(), QRect(bar.right() + 1, bar.top(), 8, 16));
  EXPECT_EQ(in->geometry(), QRect(bar.right() + 9, bar.top(), 8, 16));
  EXPECT_EQ(in->geometry().right(), rig.splitter.GetInsideRect().right()) << "the last ends at the column's edge";
}

TEST(CZoomBtn, HoldingRepeatsAndADisabledButtonStops) {
  SplitRig rig(1, 2, kBothBars);
  CZoomBtn* button = rig.AddHorizontal(103);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->RepeatInterval(), CZoomBtn::kRepeatMs);
  Press(*button, QPoint(2, 2));
  rig.clock.Advance(500);
  EXPECT_EQ(rig.zooms.size(), 4u) << "at once, at 400, 450 and 500 ms";
  // Disabled in the middle of a hold, with the timer still running. The button notices at its next
  // tick, at 550 ms, where it stops without reporting, so the count stays at 4.
  EXPECT_TRUE(rig.splitter.EnableZoomButton(103, false));
  rig.clock.Advance(50);
  EXPECT_EQ(rig.zooms.size(), 4u);
  EXPECT_FALSE(button->Repeating()) << "the disabled button stopped at its tick";
  Release(*button, QPoint(2, 2));
  EXPECT_FALSE(rig.splitter.EnableZoomButton(999, true));
  EXPECT_EQ(rig.zooms, (std::vector<UINT>(4, 103)));
}

/// A pane that records the position each report finds and then moves the bar on by one.
struct RecordingPane : QWidget, ScrollTarget {
  std::vector<std::uint32_t> seen;
  // Moves the bar on purpose, as a real pane may. If the splitter did not put the position back
  // between panes, the second pane of a column would find 31 instead of 30.
  void OnScrollBar(Qt::Orientation, ScrollCode, CScrlBar& bar) override {
    seen.push_back(bar.GetPos());
    bar.SetPos(bar.GetPos() + 1);
  }
};

TEST(CSplitWnd, ABarReportReachesEveryPaneOfItsColumnOrRowAtTheSamePosition) {
  SplitRig rig(2, 2, kBothBars);
  RecordingPane* panes[2][2];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) rig.splitter.SetPane(r, c, panes[r][c] = new RecordingPane);
  CScrlBar& column1 = *rig.splitter.ScrollBar(Qt::Horizontal, 1);
  column1.SetPos(30);
  // Called directly, so that one report is made without mouse or clock.
  column1.OnArrow(CScrlBar::kArrowForward);
  EXPECT_EQ(panes[0][1]->seen, (std::vector<std::uint32_t>{30}));
  EXPECT_EQ(panes[1][1]->seen, (std::vector<std::uint32_t>{30}));
  EXPECT_TRUE(panes[0][0]->seen.empty() && panes[1][0]->seen.empty());
  CScrlBar& row0 = *rig.splitter.ScrollBar(Qt::Vertical, 0);
  row0.SetPos(7);
  // In a vertical bar the back arrow is the lower one. Row 0 holds the panes at (0, 0) and (0, 1);
  // the latter also lies in column 1 and so still has its 30 from before, while (1, 0) lies in
  // neither.
  row0.OnArrow(CScrlBar::kArrowBack);
  EXPECT_EQ(panes[0][0]->seen, (std::vector<std::uint32_t>{7}));
  EXPECT_EQ(panes[0][1]->seen, (std::vector<std::uint32_t>{30, 7}));
  EXPECT_TRUE(panes[1][0]->seen.empty());
}

// QWidget's own wheel handler ignores the event, so finding it accepted shows that the splitter
// took it and did not leave it to its parent.
TEST(CSplitWnd, TheWheelIsConsumed) {
  SplitRig rig(1, 2, kBothBars);
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&rig.splitter, &wheel);
  EXPECT_TRUE(wheel.isAccepted());
}

TEST(FrameSplitter, OneRowOfTwoPanesWithFourZoomButtons) {
  QWidget frame;
  frame.resize(800, 500);
  frame.show();
  registry::Profile profile;
  std::vector<UINT> zooms;
  timers::ManualClock clock;
  // The splitter is also a child of the frame. Declared later, this pointer deletes it first, and
  // the frame then no longer has it among its children.
  std::unique_ptr<CZoomSplitWnd> splitter(
      CreateFrameSplitter(&frame, profile, [&zooms](QWidget*, UINT id) { zooms.push_back(id); }, ManualTimers(clock)));
  ASSERT_NE(splitter, nullptr);
  splitter->setGeometry(0, 0, 800, 500);
  EXPECT_EQ(splitter->RowCount(), 1);
  EXPECT_EQ(splitter->ColumnCount(), 2);
  // Nothing has been stored in this profile by the test, and the first column is expected at its
  // default width.
  EXPECT_EQ(splitter->ColumnWidth(0), kDefaultParamViewWidth);
  for (UINT id : {kZoomOutHorizontal, kZoomInHorizontal, kZoomInVertical, kZoomOutVertical}) {
    SCOPED_TRACE(id);
    CZoomBtn* button = splitter->ZoomButton(id);
    ASSERT_NE(button, nullptr);
    // Pressed and let go with the clock standing still, so each button reports once and no repeat
    // can blur the order compared below.
    Press(*button, QPoint(1, 1));
    Release(*button, QPoint(1, 1));
  }
  EXPECT_EQ(zooms, (std::vector<UINT>{kZoomOutHorizontal, kZoomInHorizontal, kZoomInVertical, kZoomOutVertical}));
  // Along the bottom the order is bar, zoom out, zoom in, from left to right; at the side, zoom
  // out stands above zoom in. Only the order is checked, so the sizes may change freely.
  const QRect blockBar = splitter->ScrollBar(Qt::Horizontal, 1)->geometry();
  EXPECT_LT(blockBar.right(), splitter->ZoomButton(kZoomOutHorizontal)->geometry().left());
  EXPECT_LT(splitter->ZoomButton(kZoomOutHorizontal)->geometry().left(),
            splitter->ZoomButton(kZoomInHorizontal)->geometry().left());
  EXPECT_LT(splitter->ZoomButton(kZoomOutVertical)->geometry().top(),
            splitter->ZoomButton(kZoomInVertical)->geometry().top());
}

} // namespace
} // namespace widgets
