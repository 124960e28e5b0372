// Region-shaped buttons: the outline decides hits and misses go to the owner; press, drag and
// release; the repeat and accelerate timers on a clock the test moves; the state strip.
#include "TestApp.h"

#include "controls/transport/CRgnBtn.h"
#include "controls/transport/CRgnRepeatButton.h"
#include "controls/transport/CRgnSpeedButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace transport {
namespace {

/// The panel: records the commands it gets, the mouse presses posted to it, and plays until
/// Stop and again after Play.
class Panel : public QWidget, public PlaybackState {
 public:
  Panel() { resize(300, 200); }
  bool IsPlaying() const override { return playing; }
  // The callback keeps a pointer to this panel, so the panel must outlive any button that holds
  // the callback.
  CommandCallback Callback() {
    return [this](UINT command) {
      // Without a clock the time is 0, which is why the plain click test expects {0, 7}.
      commands.push_back({clock ? clock->Now() : 0, command});
      // The state changes inside the call, so a button that asks IsPlaying right after sending
      // Stop already gets false.
      if (command == kCommandStop) playing = false;
      if (command == kCommandPlay) playing = true;
    };
  }
  struct Sent {
    std::int64_t at;
    UINT command;
    bool operator==(const Sent&) const = default;
  };
  std::vector<Sent> commands;
  std::vector<QPoint> presses;
  bool playing = false;
  timers::ManualClock* clock = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position().toPoint()); }
};

/// A triangle of 40 x 40 (its lower-right corner lies outside).
const POINT kTriangle[] = {{0, 0}, {40, 0}, {0, 40}};

/// A strip of three 40 x 40 states: red, green, blue.
const pictures::CPngImage& Strip() {
  // Filled on the first call and shared by later tests; a width of 0 means it has not been filled
  // yet.
  static pictures::CPngImage strip;
  if (strip.GetWidth() == 0) transporttest::Hold(strip, transporttest::Bands(40, 120, {Qt::red, Qt::green, Qt::blue}));
  return strip;
}

template <class Button>
struct ButtonFixture {
  explicit ButtonFixture(UINT command = 7) {
    EXPECT_TRUE(button.Create(&panel, "CRgnPushButton"));
    // The three bits of 0xE0 cut the 120-pixel strip into states of 40 pixels, which gives the
    // button its 40 x 40 size.
    EXPECT_TRUE(button.Setup(50, 20, panel.Callback(), kTriangle, 3, kShapePolygon, command, &Strip(), 0xE0));
    panel.show();
  }
  // Declared before the button and so destroyed after it. In the other order the panel, as parent
  // widget, would try to delete a button that is a plain member.
  Panel panel;
  Button button;
};

TEST(CRgnBtn, AClickOutsideTheOutlineReachesTheOwnerAtItsCoordinates) {
  ButtonFixture<CRgnPushButton> f;
  EXPECT_EQ(f.button.geometry(), QRect(50, 20, 40, 40));
  // The slanted edge is x + y = 40, so (35, 35) with a sum of 70 is inside the widget's rectangle
  // but outside its outline.
  QTest::mouseClick(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(35, 35));
  // The missed press is posted to the owner, so it arrives when the event loop runs.
  QCoreApplication::processEvents();
  ASSERT_EQ(f.panel.presses.size(), 1u);
  // The button's origin is added to the point: 50 + 35 = 85 and 20 + 35 = 55.
  EXPECT_EQ(f.panel.presses[0], QPoint(85, 55));
  EXPECT_TRUE(f.panel.commands.empty());

  QTest::mouseClick(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QCoreApplication::processEvents();
  EXPECT_EQ(f.panel.presses.size(), 1u);
  EXPECT_EQ(f.panel.commands, (std::vector<Panel::Sent>{{0, 7}}));
}

// Sends a move with the left button held straight to the widget, so a drag does not depend on the
// real mouse pointer.
void Move(QWidget* widget, QPoint at) {
  QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST(CRgnPushButton, FiresOnlyWhenReleasedOverTheButton) {
  ButtonFixture<CRgnPushButton> f;
  QTest::mousePress(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(f.button.IsPressed());
  Move(&f.button, QPoint(35, 35));
  EXPECT_FALSE(f.button.IsPressed()) << "off the outline";
  QTest::mouseRelease(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(35, 35));
  EXPECT_TRUE(f.panel.commands.empty());

  QTest::mousePress(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  Move(&f.button, QPoint(35, 35));
  Move(&f.button, QPoint(8, 8));
  EXPECT_TRUE(f.button.IsPressed()) << "back on";
  QTest::mouseRelease(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  // Two presses give one command: the first was released off the outline, the second came back to
  // (8, 8) before its release.
  EXPECT_EQ(f.panel.commands.size(), 1u);
}

TEST(CRgnPushButton, DisabledIgnoresClicksButPassesMisses) {
  ButtonFixture<CRgnPushButton> f;
  f.button.Disable();
  QTest::mouseClick(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseClick(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(35, 35));
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.panel.commands.empty());
  // One press from two clicks: the hit at (5, 5) is swallowed and the miss at (35, 35) still goes
  // to the owner.
  EXPECT_EQ(f.panel.presses.size(), 1u);
  EXPECT_EQ(f.button.grab().toImage().pixelColor(5, 5), QColor(Qt::blue)) << "the disabled picture";
}

/// The clock outlives the button's timer.
struct ClockHolder {
  timers::ManualClock clock;
};

// Base classes are built in the order listed and destroyed in reverse, so the clock must come
// first. As a member of this class it would be gone before the button and its timer.
template <class Button>
struct HeldFixture : ClockHolder, ButtonFixture<Button> {
  HeldFixture() {
    this->panel.clock = &clock;
    // The manual timer goes in before any press, so that holding the button runs on the test's
    // clock and not on real time.
    this->button.UseTimer(std::make_unique<timers::ManualTimer>(clock));
  }
};

std::vector<std::int64_t> Times(const std::vector<Panel::Sent>& sent, UINT command) {
  std::vector<std::int64_t> times;
  for (const Panel::Sent& s : sent) {
    if (s.command == command) times.push_back(s.at);
  }
  return times;
}

TEST(CRgnRepeatButton, HeldTwoSecondsRepeatsAfterHalfASecondEveryTenthAndOnRelease) {
  HeldFixture<CRgnRepeatButton> f;
  QTest::mousePress(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // The button is held for the whole time, so repeats fall at 500, 600 and so on up to 2000, which
  // makes 16.
  f.clock.Advance(2000);
  QTest::mouseRelease(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  std::vector<std::int64_t> expected;
  for (int t = 500; t <= 2000; t += 100) expected.push_back(t);
  // The release sends one more at the same moment, so 2000 stands twice at the end of the list.
  expected.push_back(2000);
  EXPECT_EQ(Times(f.panel.commands, 7), expected);
  EXPECT_FALSE(f.button.TimerRunning());
}

TEST(CRgnRepeatButton, StoppedPlaybackRestartsWhenThePointerLeavesAndStopsWhenItReturns) {
  HeldFixture<CRgnRepeatButton> f;
  f.button.SetStopWhileHeld(true);
  f.panel.playing = true;
  // With SetStopWhileHeld the press itself sends Stop, which the panel answers by setting playing
  // to false.
  QTest::mousePress(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_FALSE(f.panel.playing);
  f.clock.Advance(600);
  Move(&f.button, QPoint(35, 35));
  EXPECT_TRUE(f.panel.playing) << "moving off restarts playback";
  // Counted after the pointer has left, so the repeats at 500 and 600 are in the number and any
  // later one would show.
  const auto sentOff = Times(f.panel.commands, 7).size();
  f.clock.Advance(300);
  EXPECT_EQ(Times(f.panel.commands, 7).size(), sentOff) << "no command while off";
  // The timer keeps running while the pointer is off; just the sending pauses.
  EXPECT_TRUE(f.button.TimerRunning());
  Move(&f.button, QPoint(5, 5));
  EXPECT_FALSE(f.panel.playing) << "moving back stops it again";
  QTest::mouseRelease(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(f.panel.playing);
}

TEST(CRgnAccelButton, StepsAtTheSlowRateThenSendsTheMainCommand) {
  HeldFixture<CRgnAccelButton> f;
  // A second Setup replaces the fixture's. The last three values are the slow interval, the length
  // of the slow phase and the command sent in it.
  ASSERT_TRUE(f.button.Setup(50, 20, f.panel.Callback(), kTriangle, 3, kShapePolygon, 7, &Strip(), 0xE0,
                             200, 1000, 8));
  QTest::mousePress(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  f.clock.Advance(1600);
  QTest::mouseRelease(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // Five steps 200 apart, as many as 1000 / 200; command 7 follows from 1400 at the faster rate of
  // 100.
  EXPECT_EQ(Times(f.panel.commands, 8), (std::vector<std::int64_t>{500, 700, 900, 1100, 1300}));
  // The second 1600 comes from the release.
  EXPECT_EQ(Times(f.panel.commands, 7), (std::vector<std::int64_t>{1400, 1500, 1600, 1600}));

  f.panel.commands.clear();
  QTest::mouseClick(&f.button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // The click ends before the first 500 have passed, so the step command goes out instead of
  // command 7. The clock has not moved since 1600.
  EXPECT_EQ(f.panel.commands, (std::vector<Panel::Sent>{{1600, 8}})) << "a click sends one step";
}

TEST(CRgnBtn, StateStripIsCutByTheMask) {
  Panel panel;
  CRgnBtn button;
  ASSERT_TRUE(button.Create(&panel));
  pictures::CPngImage strip;
  ASSERT_TRUE(transporttest::Hold(strip, transporttest::Bands(20, 41, {Qt::red, Qt::blue})));
  // 0xA0 holds bits 0x80 and 0x20, which are states 0 and 2. The 41 rows are shared by two
  // pictures, 41 / 2 = 20, and the odd row is left over.
  ASSERT_TRUE(button.SplitStatePictures(&strip, 0xA0));
  EXPECT_EQ(button.StatePicture(0).GetHeight(), 20);
  EXPECT_EQ(button.StatePicture(0).Image().pixelColor(0, 0), QColor(Qt::red));
  // State 2 takes the second part of the strip, since a state whose bit is missing uses up no
  // space.
  EXPECT_EQ(button.StatePicture(2).Image().pixelColor(0, 19), QColor(Qt::blue));
  EXPECT_EQ(button.StatePicture(1).GetWidth(), 0) << "no pressed picture";
  EXPECT_FALSE(button.SplitStatePictures(&strip, 0));
}

TEST(CRgnBtn, SetupFailsOnAMissingStateOrAWrongShape) {
  Panel panel;
  CRgnBtn button;
  ASSERT_TRUE(button.Create(&panel));
  EXPECT_FALSE(button.Setup(0, 0, {}, nullptr, 0, kShapePolygon, 1, nullptr, 0));
  // A null outline with no points is accepted, so a button need not have a special shape.
  EXPECT_TRUE(button.Setup(3, 4, {}, nullptr, 0, kShapePolygon, 1, &Strip(), 0xC0));
  EXPECT_EQ(button.geometry(), QRect(3, 4, 40, 60)) << "two states in a 120-pixel strip";
  // An ellipse is given by two points, the corners of its box, so three points are refused.
  EXPECT_FALSE(button.Setup(0, 0, {}, kTriangle, 3, kShapeEllipse, 1, &Strip(), 0xE0));
  EXPECT_FALSE(button.Setup(0, 0, {}, kTriangle, 3, 9, 1, &Strip(), 0xE0));
  const POINT ellipse[] = {{0, 0}, {30, 20}};
  ASSERT_TRUE(button.Setup(0, 0, {}, ellipse, 2, kShapeEllipse, 1, &Strip(), 0xE0));
  panel.show();
  // The box from (0, 0) to (30, 20) has its centre at (15, 10); the point (1, 1) lies in the box's
  // corner, outside the curve.
  EXPECT_TRUE(button.HitTest(15, 10));
  EXPECT_FALSE(button.HitTest(1, 1));
  EXPECT_FALSE(CRgnBtn().Create(nullptr));
}

TEST(CRgnSpeedButton, CaptionNamesFullHalfOrThePercentage) {
  CRgnSpeedButton button;
  // No speed has been set yet, so this also fixes full speed as the starting value.
  EXPECT_EQ(button.Caption(), QStringLiteral("Full"));
  button.SetSpeed(50);
  EXPECT_EQ(button.Caption(), QStringLiteral("Half"));
  button.SetSpeed(75);
  EXPECT_EQ(button.Caption(), QStringLiteral("75%"));
}

} // namespace
} // namespace transport
