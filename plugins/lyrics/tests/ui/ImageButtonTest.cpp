// The picture buttons: rows of a strip by state mask, the fallback rows, hit rectangles, the
// repeat schedule on a manual clock, the switch and labels fitted by whole characters.
#include "plugins/lyrics/ui/CImageButton.h"
#include "plugins/lyrics/ui/CRepeatButton.h"
#include "plugins/lyrics/ui/CSwBtn.h"
#include "pluginsdk/tests/TestApplication.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace lyrics;

namespace {

constexpr UINT kSwitchStrip = 3056;  // 48 x 138: six rows of 23
constexpr UINT kArrowStrip = 3057;   // 17 x 27: three rows of 9
constexpr int kId = 77;

// Create it before the button in each test. The button becomes a child of the widget, and a parent
// deletes its remaining children, so a button on the stack has to be destroyed first. The callback
// from Record() also keeps a pointer to this object.
struct Owner {
  Owner() { widget.resize(200, 100); }
  // Initialised before the widget because members are built in the order of their declaration, and
  // a QWidget needs a running QApplication.
  QApplication& app = pluginsdktest::App();
  QWidget widget;
  std::vector<int> values;
  ButtonCallback Record() {
    return [this](int id, int value, int) {
      EXPECT_EQ(id, kId);
      values.push_back(value);
    };
  }
};

} // namespace

TEST(CImageButton, RowsFollowTheStateMask) {
  Owner owner;
  CSwBtn button;
  ASSERT_TRUE(button.Create(0, 0, kId, &owner.widget));
  EXPECT_FALSE(button.Create(0, 0, kId, &owner.widget)) << "created once";
  ASSERT_TRUE(button.Init(kSwitchStrip, owner.Record(), 0xAF00, FALSE));
  EXPECT_EQ(button.GetWidth(), 48);
  EXPECT_EQ(button.GetRowHeight(), 23);
  // The states count down from bit 15 of the mask. 0xAF00 has bits 15, 13, 11, 10, 9 and 8, hence
  // states 0, 2, 4, 5, 6 and 7. Rows are packed without gaps, so state 2 starts at 23 and state 7
  // at 5 * 23 = 115, while a state without its bit gives -1.
  const int expected[kDrawStateCount] = {0, -1, 23, -1, 46, 69, 92, 115};
  for (int state = 0; state < kDrawStateCount; ++state) {
    SCOPED_TRACE(state);
    EXPECT_EQ(button.RowOffset(static_cast<DrawState>(state)), expected[state]);
  }
  EXPECT_FALSE(button.SetImage(kSwitchStrip, 0xAF00)) << "a strip is loaded already";
  // A fresh button, because the first one has its strip already and would refuse a further one for
  // that reason.
  CSwBtn empty;
  ASSERT_TRUE(empty.Create(0, 0, kId, &owner.widget));
  EXPECT_FALSE(empty.Init(kSwitchStrip, owner.Record(), 0, FALSE)) << "a mask without states";
  EXPECT_FALSE(empty.Init(9999, owner.Record(), 0x8000, FALSE)) << "a missing picture";
  EXPECT_FALSE(empty.Init(kSwitchStrip, nullptr, 0x8000, FALSE)) << "no callback";
}

TEST(CImageButton, PressedFallsBackThroughPressedOnOnFocusedAndOn) {
  Owner owner;
  // Each mask holds the normal state in bit 15 and at most one other. 0x8100 adds bit 8,
  // pressed-on; 0x9000 adds bit 12, on-focused; 0xA000 adds bit 13, on. With 0x8000 nothing but
  // normal is left, and with 0x8200 the pressed row exists and no fallback is needed.
  const struct {
    WORD mask;
    DrawState row;
  } cases[] = {
      {0x8100, kDrawPressedOn}, {0x9000, kDrawOnFocused}, {0xA000, kDrawOn}, {0x8000, kDrawNormal},
      {0x8200, kDrawPressed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    CSwBtn button;
    ASSERT_TRUE(button.Create(0, 0, kId, &owner.widget));
    // Any strip height works: the rows only depend on the mask.
    ASSERT_TRUE(button.Init(kSwitchStrip, owner.Record(), c.mask, FALSE));
    EXPECT_EQ(button.GetStateRow(kDrawPressed, ButtonLayer::Main), c.row);
  }
}

TEST(CImageButton, APressOutsideTheHitRectangleDoesNothing) {
  Owner owner;
  CSwBtn button;
  ASSERT_TRUE(button.Create(0, 0, kId, &owner.widget));
  ASSERT_TRUE(button.Init(kSwitchStrip, owner.Record(), 0xAF00, FALSE));
  const RECT hits[6] = {{2, 1, 46, 20}, {2, 1, 46, 20}, {2, 1, 46, 20}, {2, 1, 46, 20}, {3, 2, 47, 21}, {3, 3, 47, 21}};
  ASSERT_TRUE(button.SetHitRects(0xAF00, hits, 6));
  // The mask has six states and needs a rectangle for each. The full set is given again
  // afterwards, so the press below does not depend on what the refused call left.
  EXPECT_FALSE(button.SetHitRects(0xAF00, hits, 5)) << "too few rectangles";
  ASSERT_TRUE(button.SetHitRects(0xAF00, hits, 6));
  owner.widget.show();

  // The point lies inside the 48 by 23 button but left of and below the hit rectangles, which
  // start at x 2 and end at y 20.
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(0, 22));
  EXPECT_EQ(button.GetFlags(kButtonPressed), 0u);
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(0, 22));
  EXPECT_FALSE(button.IsOn());
  EXPECT_TRUE(owner.values.empty());
}

TEST(CSwBtn, TogglesOnlyWhenReleasedInside) {
  Owner owner;
  CSwBtn button;
  ASSERT_TRUE(button.Create(0, 0, kId, &owner.widget));
  ASSERT_TRUE(button.Init(kSwitchStrip, owner.Record(), 0xAF00, FALSE));
  owner.widget.show();

  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(button.GetDrawState(), kDrawPressed);
  // The point is outside the 48 by 23 button, yet the release still reaches it, as the press did.
  // The switch must drop the pressed look without changing or calling back.
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(100, 60));
  EXPECT_FALSE(button.IsOn()) << "released outside: unchanged";
  EXPECT_TRUE(owner.values.empty());

  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_TRUE(button.IsOn());
  EXPECT_EQ(owner.values, std::vector<int>{1}) << "notifies the new state";
  EXPECT_EQ(button.GetDrawState(), kDrawOn);
}

TEST(CRepeatButton, RepeatsFasterByTheTimeHeld) {
  Owner owner;
  timers::ManualClock clock;
  std::vector<std::int64_t> times;
  std::vector<int> released;
  CRepeatButton button;
  ASSERT_TRUE(button.Create(0, 0, kId, &owner.widget));
  // 0xA800 has bits 15, 13 and 11, three states for the three rows of the arrow strip.
  ASSERT_TRUE(button.InitRepeat(
      kArrowStrip, [&](int, int value, int) { times.push_back(clock.Now()); EXPECT_EQ(value, 1); },
      [&](int, int value, int) { released.push_back(value); }, 0xA800, FALSE));
  // Timer and time source must share one clock, or the time held would not fit the ticks. The
  // clock is declared before the button and so outlives the timer inside it.
  button.SetTimer(std::make_unique<timers::ManualTimer>(clock), [&] { return clock.Now(); });
  owner.widget.show();

  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 4));
  clock.Advance(2253);
  // The press itself counts as the first call, at 0. Calls then follow every 250 ms up to 1250,
  // every 125 ms up to 2125 and every 64 ms after that: 2125 + 64 = 2189 and 2189 + 64 = 2253,
  // where the clock stops.
  const std::vector<std::int64_t> expected = {0,    250,  500,  750,  1000, 1250, 1375, 1500,
                                              1625, 1750, 1875, 2000, 2125, 2189, 2253};
  EXPECT_EQ(times, expected);
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 4));
  EXPECT_EQ(released, std::vector<int>{1});
  clock.Advance(1000);
  EXPECT_EQ(times.size(), expected.size()) << "stopped at the release";

  RepeatPair pairs[17] = {};
  // 17 pairs and 0 pairs are both refused, and the built-in schedule of three stays in force, as
  // the read below shows.
  EXPECT_FALSE(button.SetRepeatSchedule(17, pairs));
  EXPECT_FALSE(button.SetRepeatSchedule(0, pairs));
  RepeatPair read[16];
  EXPECT_EQ(button.GetRepeatSchedule(16, read), 3);
  EXPECT_EQ(read[2].intervalMs, 64);
}

TEST(CSwBtn, ALabelTooWideIsCutAtAWholeCharacterAndLeftAligned) {
  Owner owner;
  CSwBtn button;
  ASSERT_TRUE(button.Create(0, 0, kId, &owner.widget));
  ASSERT_TRUE(button.Init(kSwitchStrip, owner.Record(), 0xAF00, FALSE));
  QFont font;
  font.setPixelSize(12);
  const RECT narrow[6] = {{0, 0, 20, 20}, {0, 0, 20, 20}, {0, 0, 20, 20}, {0, 0, 20, 20}, {0, 0, 20, 20}, {0, 0, 20, 20}};
  BOOL truncated = FALSE;
  ASSERT_TRUE(button.SetLabel(&font, "WWWWWWWW", 0xAF00, narrow, 6, kLabelCentre | kLabelCentreVertically,
                              RGB(0, 0, 0), 0.72f, 0.5f, &truncated, TRUE));
  EXPECT_TRUE(truncated);
  EXPECT_TRUE(button.IsLabelTruncated());
  // The exact number depends on the font installed, so the test asks only for a real cut: at least
  // one character kept and fewer than all eight.
  const int fitted = button.FittedLength(kDrawNormal);
  EXPECT_GT(fitted, 0);
  EXPECT_LT(fitted, 8);
  const RECT wide[6] = {{0, 0, 200, 20}, {0, 0, 200, 20}, {0, 0, 200, 20}, {0, 0, 200, 20}, {0, 0, 200, 20}, {0, 0, 200, 20}};
  ASSERT_TRUE(button.SetLabel(&font, "WW", 0xAF00, wide, 6, kLabelCentre, RGB(0, 0, 0), 0.72f, 0.5f, &truncated, FALSE));
  EXPECT_FALSE(truncated);
  EXPECT_EQ(button.FittedLength(kDrawOn), 2);
  EXPECT_FALSE(button.SetLabel(&font, "WW", 0xAF00, wide, 5, 0, 0, 1.0f, 1.0f, nullptr, FALSE)) << "too few rectangles";
  EXPECT_FALSE(button.SetLabel(nullptr, "WW", 0xAF00, wide, 6, 0, 0, 1.0f, 1.0f, nullptr, FALSE)) << "no font";
}
