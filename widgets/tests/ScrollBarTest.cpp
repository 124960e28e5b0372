// The program's scroll bars: thumb sizes and positions, dragging, paging while held (with the
// pause when the cursor leaves), and the repeat of the arrow buttons, on a hand-moved clock.
#include "widgets/CScrlBar.h"
#include "widgets/ScrollGeometry.h"
#include "widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace widgets {
namespace {

using test::Move;
using test::Press;
using test::RecordingTarget;
using test::Release;

// Each position gets a step of the minimum thumb if the track has room, and the thumb takes what
// is left: ten positions need 9 x 16 = 144 of 200 pixels, leaving 56. With a hundred positions
// that fails, so the thumb stays at 16 and the other 184 pixels are shared out: position 99 starts
// at 184.
TEST(ScrollGeometry, ThumbForRangeAndTrack) {
  struct Case {
    const char* what;
    int track, minThumb;
    std::uint32_t minimum, maximum, position;
    // Matters only when steps are not whole pixels: with a track of 66 and a thumb of 16, position
    // 3 lies at 3 x 50 / 99 = 1.5, which is 1 truncated and 2 rounded.
    ThumbRounding rounding;
    // The start counts from the beginning of the track, not of the bar, so a bar adds the length
    // of its first arrow.
    ThumbSpan expected;
  };
  const Case cases[] = {
      {"ten positions: the thumb takes the rest", 200, 16, 0, 9, 0, ThumbRounding::Truncate, {0, 56}},
      {"ten positions: each moves it by 16", 200, 16, 0, 9, 3, ThumbRounding::Truncate, {48, 56}},
      {"ten positions at the maximum", 200, 16, 0, 9, 9, ThumbRounding::Truncate, {144, 56}},
      {"a hundred positions: minimum thumb", 200, 16, 0, 99, 0, ThumbRounding::Truncate, {0, 16}},
      {"a hundred positions: the maximum ends at the track end", 200, 16, 0, 99, 99, ThumbRounding::Truncate, {184, 16}},
      {"a range not from 0 counts from its minimum", 200, 16, 10, 19, 12, ThumbRounding::Truncate, {32, 56}},
      {"horizontal truncates the offset", 66, 16, 0, 99, 3, ThumbRounding::Truncate, {1, 16}},
      {"vertical rounds it to the nearest pixel", 66, 16, 0, 99, 3, ThumbRounding::Nearest, {2, 16}},
      {"a track shorter than two thumbs halves it", 20, 16, 0, 99, 0, ThumbRounding::Truncate, {0, 8}},
      {"a track shorter than half a thumb has none", 7, 16, 0, 99, 0, ThumbRounding::Truncate, {0, 0}},
      {"the full unsigned range does not overflow", 200, 16, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, ThumbRounding::Truncate, {184, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ThumbSpan span = ComputeThumb(c.track, c.minThumb, {c.minimum, c.maximum, c.position}, c.rounding);
    EXPECT_EQ(span.start, c.expected.start);
    EXPECT_EQ(span.length, c.expected.length);
  }
}

// The way back from pixels to a position, rounded to the nearest step: 56 / 16 = 3.5 gives 4. On
// the crowded track a step is 184 / 99 pixels, so 92 falls at 49.5 and gives 50. When the thumb
// fills the track there is no distance to divide by, and the answer is the maximum.
TEST(ScrollGeometry, PositionOfADraggedThumb) {
  struct Case {
    const char* what;
    int thumbStart, track, minThumb, thumbLength;
    std::uint32_t maximum;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"before the track start", -5, 200, 16, 56, 9, 0},
      {"whole steps of the minimum thumb", 48, 200, 16, 56, 9, 3},
      {"rounded to the nearest step", 56, 200, 16, 56, 9, 4},
      {"past the end stops at the maximum", 400, 200, 16, 56, 9, 9},
      {"a crowded track steps by its share", 92, 200, 16, 16, 99, 50},
      {"a thumb as long as the track", 10, 16, 16, 16, 99, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PositionForThumb(c.thumbStart, c.track, c.minThumb, c.thumbLength, {0, c.maximum, 0}), c.expected);
  }
}

/// A horizontal or vertical bar with 16-pixel arrows and thumbs and a 200-pixel track.
struct BarRig {
  // Comes first because the recording parent and the bar's timers both refer to it and must be
  // destroyed before it.
  timers::ManualClock clock;
  RecordingTarget parent{clock};
  // Declared after the parent so that it is destroyed before it. The other way round, the parent
  // would delete the bar as its child and this pointer would delete it again.
  std::unique_ptr<CScrlBar> bar;

  explicit BarRig(Qt::Orientation orientation, std::uint32_t maximum = 99) {
    if (orientation == Qt::Horizontal) bar = std::make_unique<CHorzScrlBar>(ManualTimers(clock));
    else bar = std::make_unique<CVertScrlBar>(ManualTimers(clock));
    parent.resize(300, 300);
    parent.show();
    EXPECT_TRUE(bar->Create(&parent, 0xEA00));
    bar->SetMetrics({QSize(16, 16), 16});
    // 232 is the 200-pixel track and two arrows of 16. With the default range the thumb is 16 long
    // and has 184 pixels to travel.
    bar->setGeometry(orientation == Qt::Horizontal ? QRect(0, 0, 232, 16) : QRect(0, 0, 16, 232));
    bar->SetRange(0, maximum);
  }
  /// A point `along` pixels from the bar's start, in the middle of its thickness.
  QPoint At(int along) const {
    return bar->Orientation() == Qt::Horizontal ? QPoint(along, 8) : QPoint(8, along);
  }
};

TEST(CScrlBar, TrackThumbAndArrowsFollowTheSize) {
  BarRig rig(Qt::Horizontal, 9);
  EXPECT_EQ(rig.bar->GetTrackRect(), QRect(16, 0, 200, 16));
  EXPECT_EQ(rig.bar->ThumbRect(), QRect(16, 0, 56, 16));
  EXPECT_EQ(rig.bar->Arrow(CScrlBar::kArrowBack)->geometry(), QRect(0, 0, 16, 16));
  EXPECT_EQ(rig.bar->Arrow(CScrlBar::kArrowForward)->geometry(), QRect(216, 0, 16, 16));
  // Twenty pixels cannot hold two arrows of 16, so they share the length as 10 and 10 and leave
  // the track empty.
  rig.bar->resize(20, 16);  // narrower than two arrows: each takes half
  EXPECT_EQ(rig.bar->Arrow(CScrlBar::kArrowForward)->geometry(), QRect(10, 0, 10, 16));
  EXPECT_TRUE(rig.bar->GetTrackRect().isEmpty());

  BarRig vertical(Qt::Vertical, 9);
  // In a vertical bar the forward arrow is the top one and the back arrow the bottom one, the
  // reverse of what the names suggest. The arrow tests below depend on this: there, forward
  // reports a line up.
  EXPECT_EQ(vertical.bar->Arrow(CScrlBar::kArrowForward)->geometry(), QRect(0, 0, 16, 16));
  EXPECT_EQ(vertical.bar->Arrow(CScrlBar::kArrowBack)->geometry(), QRect(0, 216, 16, 16));
  EXPECT_EQ(vertical.bar->ThumbRect(), QRect(0, 16, 16, 56));
}

TEST(CScrlBar, SetRangeAndSetPosKeepThePositionInside) {
  struct Case {
    const char* what;
    std::uint32_t position, minimum, maximum, expected;
  };
  const Case cases[] = {
      {"below the new range: its minimum", 50, 60, 80, 60},
      {"above the new range: its maximum", 90, 0, 80, 80},
      {"inside: kept", 50, 0, 80, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarRig rig(Qt::Horizontal);
    // The default range of 0 to 99 holds each starting position, so the value is moved only by the
    // new range that follows.
    rig.bar->SetPos(c.position);
    rig.bar->SetRange(c.minimum, c.maximum);
    EXPECT_EQ(rig.bar->GetPos(), c.expected);
    EXPECT_TRUE(rig.parent.reports.empty()) << "setting the range reports nothing";
  }
  BarRig rig(Qt::Horizontal);
  rig.bar->SetPos(1000);
  EXPECT_EQ(rig.bar->GetPos(), 99u);
}

// A press beyond the thumb pages towards the cursor, and once the thumb has arrived the same press
// turns into a drag without a release. Seven reports lead to 70, as the recording parent moves 10
// positions a page. The pressed part is then none, because a thumb drag is not a page press.
TEST(CScrlBar, HoldingTheTrackPagesUntilTheThumbArrivesThenDrags) {
  for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
    SCOPED_TRACE(orientation == Qt::Horizontal ? "horizontal" : "vertical");
    BarRig rig(orientation);
    Press(*rig.bar, rig.At(150));
    EXPECT_EQ(rig.bar->PressedPart(), orientation == Qt::Horizontal ? CScrlBar::Part::PageRight : CScrlBar::Part::PageDown);
    rig.clock.Advance(400);
    // At once, after 100 ms, then every 50 ms until the thumb (16 + 1.84 x position) is under
    // the cursor at 150, which position 70 reaches.
    EXPECT_EQ(rig.parent.TimesOf(kPageDown), (std::vector<std::int64_t>{0, 100, 150, 200, 250, 300, 350}));
    EXPECT_EQ(rig.bar->GetPos(), 70u);
    EXPECT_TRUE(rig.bar->Dragging());
    EXPECT_EQ(rig.bar->PressedPart(), CScrlBar::Part::None);
    // The cursor goes on 40 pixels with the button still held, which must now pull the thumb along
    // rather than page.
    Move(*rig.bar, rig.At(190));
    ASSERT_FALSE(rig.parent.TimesOf(kThumbTrack).empty());
    EXPECT_GT(rig.bar->GetPos(), 70u);
    Release(*rig.bar, rig.At(190));
    EXPECT_FALSE(rig.bar->Dragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  }
}

// The distance between the cursor and the thumb's start is kept during the drag. The press at 20
// is 4 pixels into a thumb starting at 16, so a cursor at 75 puts the thumb 55 pixels along the
// track; 55 / 16 = 3.4 stays at 3. At 77 it is 57, or 3.6, which gives 4.
TEST(CScrlBar, DraggingTheThumbReportsEachNewPosition) {
  BarRig rig(Qt::Horizontal, 9);
  Press(*rig.bar, rig.At(20));  // on the thumb, 4 pixels into it
  EXPECT_TRUE(rig.bar->Dragging());
  struct Step {
    int along;
    std::uint32_t position;
  };
  // The last two points lie beyond the ends of the track and stop at the maximum and the minimum.
  // The second step changes nothing and so adds no report, which leaves four reports for five
  // moves.
  const Step steps[] = {{20 + 48, 3}, {20 + 55, 3}, {20 + 57, 4}, {500, 9}, {0, 0}};
  std::size_t reports = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.along);
    const std::uint32_t before = rig.bar->GetPos();
    Move(*rig.bar, rig.At(step.along));
    EXPECT_EQ(rig.bar->GetPos(), step.position);
    if (step.position != before) ++reports;
    EXPECT_EQ(rig.parent.TimesOf(kThumbTrack).size(), reports) << "a report only when the position changes";
  }
}

// Coming back to the track is not enough to go on paging. The thumb must also have passed the
// point that was pressed; otherwise the press stays paused until the release, though it keeps its
// part.
TEST(CScrlBar, APagePressPausesAwayFromTheTrackAndKeepsItsPart) {
  struct Case {
    const char* what;
    Qt::Orientation orientation;
    std::uint32_t start;   // the position before the press
    int press;             // where the track is pressed
    int back;              // where the cursor comes back
    bool resumes;
  };
  const Case cases[] = {
      // Paging back from position 90 (thumb at 181): the press point stays before the thumb.
      {"horizontal, press point still before the thumb", Qt::Horizontal, 90, 40, 60, false},
      {"vertical, press point still above the thumb", Qt::Vertical, 90, 40, 60, false},
      // Paging on from 0 past the press point once the cursor has moved on ahead.
      {"horizontal, the thumb has passed the press point", Qt::Horizontal, 0, 40, 200, true},
      {"vertical, the thumb has passed the press point", Qt::Vertical, 0, 40, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarRig rig(c.orientation);
    rig.bar->SetPos(c.start);
    Press(*rig.bar, rig.At(c.press));
    const CScrlBar::Part part = rig.bar->PressedPart();
    // A page press ignores its first move, so one pixel is spent here. Without it, the move off
    // the bar would be the ignored one and nothing would pause.
    Move(*rig.bar, rig.At(c.press + 1));  // the first move is ignored
    EXPECT_FALSE(rig.bar->Suspended());
    Move(*rig.bar, rig.At(-30));  // off the bar
    EXPECT_TRUE(rig.bar->Suspended());
    EXPECT_EQ(rig.bar->PressedPart(), part);
    // Position 40 puts the thumb at 16 + 74 = 90, past the press point at 40 and still before the
    // cursor's return at 200, so there is room left to page on.
    if (c.resumes) rig.bar->SetPos(40);  // the view moved on meanwhile: the thumb is past the press point
    // Counted after the press, which has already reported a page at once. Setting the position
    // adds no report.
    const std::size_t before = rig.parent.reports.size();
    rig.clock.Advance(500);
    EXPECT_EQ(rig.parent.reports.size(), before) << "no paging while paused";
    Move(*rig.bar, rig.At(c.back));
    EXPECT_EQ(!rig.bar->Suspended(), c.resumes);
    // Resuming pages immediately instead of waiting for the next tick, hence exactly one more
    // report with the clock standing still.
    EXPECT_EQ(rig.parent.reports.size(), before + (c.resumes ? 1 : 0));
    Release(*rig.bar, rig.At(c.back));
    EXPECT_EQ(rig.bar->PressedPart(), CScrlBar::Part::None);
    EXPECT_FALSE(rig.bar->Suspended());
  }
}

// The first report comes with the press, the second after a fixed 400 ms and the rest at the
// button's own interval. The interval does not shorten the delay: at 5 ms the second report still
// comes at 400, and 21 of them fit between 400 and 500.
TEST(CScrlBtn, HoldingAnArrowRepeatsAfterTheDelay) {
  struct Case {
    const char* what;
    Qt::Orientation orientation;
    UINT arrow;
    int interval;
    ScrollCode code;
    std::vector<std::int64_t> fires;  // within 500 ms
  };
  const Case cases[] = {
      {"left arrow, 5 ms", Qt::Horizontal, CScrlBar::kArrowBack, 5, kLineUp,
       {0, 400, 405, 410, 415, 420, 425, 430, 435, 440, 445, 450, 455, 460, 465, 470, 475, 480, 485, 490, 495, 500}},
      {"right arrow, 50 ms", Qt::Horizontal, CScrlBar::kArrowForward, 50, kLineDown, {0, 400, 450, 500}},
      {"up arrow", Qt::Vertical, CScrlBar::kArrowForward, 50, kLineUp, {0, 400, 450, 500}},
      {"down arrow", Qt::Vertical, CScrlBar::kArrowBack, 50, kLineDown, {0, 400, 450, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarRig rig(c.orientation);
    CScrlBtn& arrow = *rig.bar->Arrow(c.arrow);
    arrow.SetRepeatInterval(c.interval);
    Press(arrow, QPoint(4, 4));
    EXPECT_TRUE(arrow.isDown());
    rig.clock.Advance(500);
    EXPECT_EQ(rig.parent.TimesOf(c.code), c.fires);
    Release(arrow, QPoint(4, 4));
    EXPECT_FALSE(arrow.isDown());
    EXPECT_FALSE(arrow.Repeating());
    // A timer left running would show up here, as these 500 ms are longer than the delay and the
    // interval.
    rig.clock.Advance(500);
    EXPECT_EQ(rig.parent.TimesOf(c.code).size(), c.fires.size()) << "nothing after the release";
  }
}

// Leaving the button stops its timer, and returning starts it at the interval, with neither an
// immediate report nor the 400 ms delay. The cursor returns at 100 + 1000 = 1100 ms, so the next
// reports come at 1150 and 1200.
TEST(CScrlBtn, MovingOffTheButtonPausesAndBackResumesAtTheInterval) {
  BarRig rig(Qt::Horizontal);
  CScrlBtn& arrow = *rig.bar->Arrow(CScrlBar::kArrowForward);
  arrow.SetRepeatInterval(50);
  Press(arrow, QPoint(4, 4));
  rig.clock.Advance(100);
  Move(arrow, QPoint(40, 4));
  EXPECT_FALSE(arrow.isDown());
  EXPECT_FALSE(arrow.Repeating());
  rig.clock.Advance(1000);
  EXPECT_EQ(rig.parent.TimesOf(kLineDown), (std::vector<std::int64_t>{0}));
  Move(arrow, QPoint(4, 4));
  EXPECT_TRUE(arrow.isDown());
  rig.clock.Advance(100);
  EXPECT_EQ(rig.parent.TimesOf(kLineDown), (std::vector<std::int64_t>{0, 1150, 1200}));
  Release(arrow, QPoint(4, 4));
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
} // namespace widgets
