// Roll windows and the drag tracker: scrolling moves the pixels and draws only what was
// uncovered, rectangles are brought to the client area, and drags end, move and auto-scroll
// as the views' tools expect, on a hand-moved clock.
#include "widgets/CDragTracker.h"
#include "widgets/CRollWnd.h"
#include "widgets/tests/WidgetTestSupport.h"

#include <QKeyEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace widgets {
namespace {

using test::Move;
using test::Press;
using test::Release;

/// A pane whose content is one colour per column of content pixels, and which keeps the
/// areas it was asked to draw.
class StripedRoll : public CRollWnd {
 public:
  std::vector<QRect> drawn;
  // Red carries the column number, so neighbouring columns differ and a pixel tells which content
  // column it shows. The furthest column compared below is 150 + 99 = 249, short of the 256 at
  // which colours repeat.
  static QColor ColumnColour(int contentX) { return QColor(contentX % 256, 40, 90); }

 protected:
  // The clip is in window coordinates, so the scroll origin is added to find the content column:
  // at origin 20, window column 60 takes the colour of column 80. QRect::right() is the last
  // column inside the rectangle, hence the inclusive loop end.
  void Draw(QPainter& painter, const QRect& clip) override {
    drawn.push_back(clip);
    for (int x = clip.left(); x <= clip.right(); ++x)
      painter.fillRect(QRect(x, clip.top(), 1, clip.height()), ColumnColour(x + GetScrollOrigin().x()));
  }
};

struct RollRig {
  // Declared before the pane so that it is destroyed after it. In the other order the parent would
  // delete its children while one of them is a member of this struct.
  QWidget parent;
  StripedRoll roll;
  RollRig() {
    parent.resize(200, 100);
    // Creation adds the bar's extent to the width given, so subtracting it here leaves a client of
    // exactly 100 x 50, the size the expected rectangles count on.
    EXPECT_TRUE(roll.CreateWithScrollBars(&parent, 0, 0, 100 - roll.ScrollBarExtent(), 50, CRollWnd::kHorzScroll));
    parent.show();
    // Showing the parent brings a first full paint. It is delivered here and its record dropped,
    // so that a test sees only the drawing it causes itself.
    QApplication::processEvents();
    roll.drawn.clear();
  }
};

// The origin is held at 0 and the pixels move by the distance really travelled, not the one asked
// for: from 5, a scroll by -10 travels 5 and uncovers columns 0 to 4. A scroll by 20 moves the
// picture left and uncovers columns 80 to 99. A scroll by 150 exceeds the 100 columns, so nothing
// shown can be kept.
TEST(CRollWnd, ScrollingMovesThePixelsAndDrawsTheUncoveredStrip) {
  struct Case {
    const char* what;
    QPoint start;
    QPoint by;
    QPoint origin;
    QRect drawn;  // what is drawn again
  };
  const Case cases[] = {
      {"back past the start stops at 0", {5, 0}, {-10, 0}, {0, 0}, {0, 0, 5, 50}},
      {"on by 20", {0, 0}, {20, 0}, {20, 0}, {80, 0, 20, 50}},
      {"down by 7", {0, 0}, {0, 7}, {0, 7}, {0, 43, 100, 7}},
      {"more than the width draws it all", {0, 0}, {150, 0}, {150, 0}, {0, 0, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RollRig rig;
    // Reaching the start position may draw too. That paint is delivered and forgotten before the
    // scroll under test, otherwise the count of one below would include it.
    rig.roll.ScrollContents(c.start.x(), c.start.y());
    QApplication::processEvents();
    rig.roll.drawn.clear();
    rig.roll.ScrollContents(c.by.x(), c.by.y());
    QApplication::processEvents();
    EXPECT_EQ(rig.roll.GetScrollOrigin(), c.origin);
    ASSERT_EQ(rig.roll.drawn.size(), 1u);
    EXPECT_EQ(rig.roll.drawn[0], c.drawn);
    // Grabbing renders the widget and can call Draw again, so the recorded areas are checked
    // before this.
    const QImage shown = rig.roll.grab().toImage();
    // The columns lie on both sides of the uncovered strips: 0 is inside the strip of the first
    // case and 99 inside that of the second, while 10 and 60 fall outside both.
    for (int x : {0, 10, 60, 99})
      EXPECT_EQ(shown.pixelColor(x, 20), StripedRoll::ColumnColour(x + c.origin.x())) << "column " << x;
  }
  RollRig rig;
  rig.roll.ScrollContents(-3, -3);
  QApplication::processEvents();
  EXPECT_TRUE(rig.roll.drawn.empty()) << "an origin that does not change draws nothing";
}

TEST(CRollWnd, TheWindowIsWiderByTheScrollBarAndPaintsItsBackground) {
  RollRig rig;
  EXPECT_EQ(rig.roll.width(), 100);
  EXPECT_EQ(rig.roll.ScrollBarBits(), CRollWnd::kHorzScroll);
  CRollWnd plain;
  plain.CreateWithScrollBars(&rig.parent, 0, 60, 30, 20, 0);
  plain.SetBackgroundColour(QColor(1, 2, 3));
  EXPECT_EQ(plain.grab().toImage().pixelColor(5, 5), QColor(1, 2, 3));
  EXPECT_FALSE(plain.CreateWithScrollBars(nullptr, 0, 0, 1, 1, 0));
}

// An edge beyond the client is brought just outside it: -1 on the near sides, 101 or 51 on the far
// ones. Both edges of a rectangle lying wholly outside can therefore meet, as 150 and 160 both
// become 101. The bottom differs from the other three: at -10 it becomes 0, not -1.
TEST(CRollWnd, ClampToClient) {
  struct Case {
    const char* what;
    RECT in, out;
  };
  // The client is 100 x 50.
  const Case cases[] = {
      {"inside stays", {10, 10, 20, 20}, {10, 10, 20, 20}},
      {"negative left, top and right become -1", {-5, -5, -1, 20}, {-1, -1, -1, 20}},
      {"past the right edge", {150, 10, 160, 20}, {101, 10, 101, 20}},
      {"past the bottom edge", {10, 60, 20, 70}, {10, 51, 20, 51}},
      {"a bottom above the top is the client top", {10, -20, 20, -10}, {10, -1, 20, 0}},
  };
  RollRig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RECT out = rig.roll.ClampToClient(c.in);
    // Compared as arrays because RECT has no equality operator. The outer parentheses keep the
    // commas within the braces from splitting the macro's arguments.
    EXPECT_EQ((std::array<LONG, 4>{out.left, out.top, out.right, out.bottom}),
              (std::array<LONG, 4>{c.out.left, c.out.top, c.out.right, c.out.bottom}));
  }
}

/// A drag over a 100 x 50 pane with the tracking rectangle (10, 10, 80, 30).
struct DragRig {
  // The tracker's timers run on this clock and its callbacks write to the members below, so the
  // clock comes first and the tracker last: destruction runs backwards and ends the tracker while
  // the others still exist.
  timers::ManualClock clock;
  RollRig pane;
  std::vector<QPoint> moves;
  std::vector<UINT> scrolls;
  // Empty until the end callback runs, which tells a drag still going on from one that was
  // cancelled with 0.
  std::optional<int> result;
  QPoint endCursor;
  std::unique_ptr<CDragTracker> tracker;

  explicit DragRig(UINT mask, bool raw = false) {
    // Scrolls 10 pixels right if the right side is among those passed and 10 left otherwise. A
    // corner such as right and down therefore still scrolls only sideways.
    auto scroll = [this](UINT outside) {
      scrolls.push_back(outside);
      pane.roll.ScrollContents(outside & CDragTracker::kRight ? 10 : -10, 0);
    };
    auto move = [this](int x, int y) { moves.emplace_back(x, y); };
    // Covers x from 10 to 89 and y from 10 to 39. A cursor at (95, 20) is past the right side
    // only, and one at (95, 45) past the right and the bottom.
    const QRect track(10, 10, 80, 30);
    if (raw) {
      tracker = std::make_unique<RawPointDragTracker>(&pane.roll, track, mask, scroll, move, ManualTimers(clock));
    } else {
      tracker = std::make_unique<CDragTracker>(&pane.roll, track, mask, scroll, move, ManualTimers(clock));
    }
  }
  // The grab offset is where the dragged thing was taken hold of. The plain tracker subtracts it
  // from the cursor's x, so with 5 a cursor at 30 is reported as 25; the raw one reports 30.
  void Start(int grabX = 0) {
    EXPECT_TRUE(tracker->TrackFrom(grabX, 0, [this](int r, QPoint cursor) {
      result = r;
      endCursor = cursor;
    }));
  }
};

TEST(CDragTracker, HowADragEnds) {
  struct Case {
    const char* what;
    std::function<void(DragRig&)> end;
    int result;
  };
  const Case cases[] = {
      {"left release commits", [](DragRig& r) { Release(r.pane.roll, {30, 20}); }, 1},
      {"right release cancels", [](DragRig& r) { Release(r.pane.roll, {30, 20}, Qt::RightButton); }, 0},
      {"a grab let go cancels at the next tick",
       [](DragRig& r) {
         // Losing the grab does not end the drag by itself. The tracker finds it out at its 100 ms
         // tick, so the clock must move before a result can be expected.
         r.pane.roll.releaseMouse();
         r.clock.Advance(100);
       },
       0},
      {"a grab taken by another window cancels at the next tick",
       [](DragRig& r) {
         r.pane.parent.grabMouse();
         r.clock.Advance(100);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragRig rig(0);
    rig.Start();
    EXPECT_TRUE(rig.tracker->Tracking());
    EXPECT_EQ(QWidget::mouseGrabber(), &rig.pane.roll);
    c.end(rig);
    ASSERT_TRUE(rig.result.has_value());
    EXPECT_EQ(*rig.result, c.result);
    EXPECT_FALSE(rig.tracker->Tracking());
    if (c.result == 1) {
      EXPECT_EQ(rig.endCursor, QPoint(30, 20));
    }
    // In the last case the parent window still holds the mouse. It is let go here so that the next
    // drag does not start under a foreign grab.
    if (QWidget::mouseGrabber()) QWidget::mouseGrabber()->releaseMouse();
  }
}

TEST(CDragTracker, KeysAreSwallowedWhileDragging) {
  DragRig rig(0);
  // A widget with no tie to the dragged pane: its count staying at 0 shows that keys are held back
  // for the whole application. The same event arriving after the release shows that this stops
  // with the drag.
  struct KeyCounter : QWidget {
    int keys = 0;
    void keyPressEvent(QKeyEvent*) override { ++keys; }
  } other;
  rig.Start();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&other, &escape);
  EXPECT_EQ(other.keys, 0);
  EXPECT_TRUE(rig.tracker->Tracking()) << "a key does not end the drag";
  Release(rig.pane.roll, {30, 20});
  QApplication::sendEvent(&other, &escape);
  EXPECT_EQ(other.keys, 1);
}

// Feedback is removed by reporting its point a second time. The move to 30 reports (25, 20); the
// move to 40 first repeats that point and then reports (35, 25). A receiver must therefore treat a
// repeated point as an undo.
TEST(CDragTracker, MovesRemoveTheLastFeedbackAndFollowTheScroll) {
  DragRig rig(CDragTracker::kRight, false);
  rig.Start(5);
  Move(rig.pane.roll, {20, 20});  // the first move is ignored
  EXPECT_TRUE(rig.moves.empty());
  Move(rig.pane.roll, {30, 20});
  Move(rig.pane.roll, {40, 25});
  EXPECT_EQ(rig.moves, (std::vector<QPoint>{{25, 20}, {25, 20}, {35, 25}}));
  Move(rig.pane.roll, {95, 20});  // past the right side: feedback removed, auto-scroll wanted
  // Two ticks, at 100 and 200 ms, each scroll by 10, which brings the origin to 20.
  rig.clock.Advance(200);
  EXPECT_EQ(rig.scrolls, (std::vector<UINT>{CDragTracker::kRight, CDragTracker::kRight}));
  EXPECT_EQ(rig.pane.roll.GetScrollOrigin(), QPoint(20, 0));
  rig.moves.clear();
  // The point is 50 - 5 + 20 = 65. Only one report comes, because the earlier feedback was already
  // removed when the cursor left the rectangle.
  Move(rig.pane.roll, {50, 20});
  EXPECT_EQ(rig.moves, (std::vector<QPoint>{{65, 20}})) << "x counts the 20 pixels scrolled";
  Release(rig.pane.roll, {50, 20});
}

// The mask decides whether a side may start a scroll, but the report names each side passed: in
// the corner case the mask holds only right, yet down is reported with it. Scrolling left also
// needs an origin above 0.
TEST(CDragTracker, AutoScrollOnlyWhereTheMaskAndTheOriginAllow) {
  struct Case {
    const char* what;
    UINT mask;
    QPoint origin;
    QPoint cursor;
    std::vector<UINT> scrolls;  // within 200 ms
  };
  const Case cases[] = {
      {"left at origin 0: nothing to scroll back to", CDragTracker::kLeft, {0, 0}, {2, 20}, {}},
      {"left after scrolling on", CDragTracker::kLeft, {30, 0}, {2, 20}, {CDragTracker::kLeft, CDragTracker::kLeft}},
      {"right when the mask allows it", CDragTracker::kRight, {0, 0}, {95, 20}, {CDragTracker::kRight, CDragTracker::kRight}},
      {"right when it does not", CDragTracker::kLeft, {0, 0}, {95, 20}, {}},
      {"a corner reports every side passed", CDragTracker::kRight, {0, 5}, {95, 45},
       {CDragTracker::kRight | CDragTracker::kDown, CDragTracker::kRight | CDragTracker::kDown}},
      {"inside the rectangle", CDragTracker::kRight | CDragTracker::kLeft, {30, 0}, {40, 20}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragRig rig(c.mask);
    rig.pane.roll.ScrollContents(c.origin.x(), c.origin.y());
    rig.Start();
    // Sent twice because the tracker ignores the first move after the start.
    Move(rig.pane.roll, c.cursor);
    Move(rig.pane.roll, c.cursor);
    rig.clock.Advance(200);
    // The handler of this rig scrolls by 10 each time: leaving left twice from 30 ends at 10.
    EXPECT_EQ(rig.scrolls, c.scrolls);
    Release(rig.pane.roll, c.cursor, Qt::RightButton);
  }
}

// This tracker passes on the bare cursor: no grab offset, no scroll distance and no repeated point
// to remove feedback. It also reports outside the rectangle, and again after the tick's scroll,
// since the content has moved under a cursor that stood still.
TEST(RawPointDragTracker, ReportsTheCursorOnEveryMoveAndAfterEachScroll) {
  DragRig rig(CDragTracker::kRight, true);
  rig.Start(5);
  Move(rig.pane.roll, {20, 20});
  Move(rig.pane.roll, {30, 20});
  Move(rig.pane.roll, {95, 21});
  EXPECT_EQ(rig.moves, (std::vector<QPoint>{{30, 20}, {95, 21}}));
  rig.clock.Advance(100);
  EXPECT_EQ(rig.moves, (std::vector<QPoint>{{30, 20}, {95, 21}, {95, 21}}));
  Release(rig.pane.roll, {95, 21});
  EXPECT_EQ(rig.result, 1);
}

} // namespace
} // namespace widgets
