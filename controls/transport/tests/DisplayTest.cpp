// Value displays: the location's texts, layout, parsing and clamping, the editor's verdicts,
// the disabled colour, blinking, and the percentage and transposition parsers.
#include "TestApp.h"

#include "controls/transport/CLocationDisplay.h"
#include "controls/transport/CNumberDisplays.h"

#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace transport {
namespace {

// Four beats of 960 ticks.
constexpr std::int64_t kTicksPerMeasure = 3840;
constexpr std::int64_t kTicksPerBeat = 960;

/// 4/4 throughout; a time can be made to fail or to name a given measure and beat.
class FakeConverter : public LocationConverter {
 public:
  // Measures and beats count from 1: time 4800 is 4800 / 3840 + 1 = measure 2, and the remaining
  // 960 ticks make it beat 2. A forced value of 0 means computed, and a failure leaves the outputs
  // unwritten.
  BOOL TimeToMeasureBeat(std::int64_t time, int* measure, int* beat, int* tick) override {
    if (fail) return FALSE;
    *measure = forcedMeasure ? forcedMeasure : static_cast<int>(time / kTicksPerMeasure) + 1;
    *beat = forcedBeat ? forcedBeat : static_cast<int>(time % kTicksPerMeasure / kTicksPerBeat) + 1;
    *tick = 0;
    return TRUE;
  }
  // The reverse of the computed case, which ignores the forced values. It accepts measures below 1
  // and then gives a negative time, which the clamping test relies on.
  BOOL MeasureBeatToTime(std::int64_t* time, int measure, int beat, int tick) override {
    *time = (measure - 1) * kTicksPerMeasure + (beat - 1) * kTicksPerBeat + tick;
    return TRUE;
  }
  bool fail = false;
  int forcedMeasure = 0;
  int forcedBeat = 0;
};

struct Report {
  UINT id;
  int kind;
  std::int64_t value;
  BOOL notify;
  bool operator==(const Report&) const = default;
};

struct LocationFixture {
  explicit LocationFixture(int width = 100) {
    font.setPixelSize(12);
    transporttest::Hold(background, transporttest::Bands(width, 20, {Qt::black}));
    EXPECT_TRUE(display.Create(&host, QRect(0, 0, width, 20), 1006, RGB(255, 255, 255), RGB(0, 0, 0),
                               &background, &font, &font, &converter));
    display.SetValueChangeEntry([this](UINT id, int kind, std::int64_t value, BOOL notify) {
      reports.push_back({id, kind, value, notify});
    });
    display.SetRange(0, 10 * kTicksPerMeasure);
    // The host is twice as high as the display, which leaves room below it for the widget that
    // takes the focus in the editor test.
    host.resize(width, 40);
    display.show();
    host.show();
  }
  // Create is given the addresses of the font, background and converter, so these are declared
  // before the display and destroyed after it.
  QWidget host;
  QFont font;
  pictures::CPngImage background;
  FakeConverter converter;
  CLocationDisplay display;
  std::vector<Report> reports;
};

// The measure is filled with zeros to four digits, with the minus sign in front and not counted,
// and 12345 is not cut. The beat is filled with a space. When the conversion fails, the display
// shows measure 1, beat 1 and not the forced 7.
TEST(CLocationDisplay, ShowsMeasureWithFourDigitsAndBeatWithTwo) {
  LocationFixture f;
  struct Case {
    int measure, beat;
    bool fail;
    const char* measureText;
    const char* beatText;
  };
  const Case cases[] = {
      {-3, 3, false, "-0003", " 3"},
      {12345, 12, false, "12345", "12"},
      {7, 1, true, "0001", " 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.measureText);
    f.converter.forcedMeasure = c.measure;
    f.converter.forcedBeat = c.beat;
    f.converter.fail = c.fail;
    f.display.SetLocation(960, FALSE);
    EXPECT_EQ(f.display.MeasureField().Text(), c.measureText);
    EXPECT_EQ(f.display.BeatField().Text(), c.beatText);
  }
  // A FALSE notify does not suppress the report; it is passed along in it.
  EXPECT_EQ(f.reports.back(), (Report{1006, kValueKindTime, 960, FALSE}));
}

// The parts add up to 65 + 7 + 22 = 94, so six pixels stay free on the right.
TEST(CLocationDisplay, HundredPixelsSplitSixtyFiveSevenAndTwentyTwo) {
  LocationFixture f(100);
  EXPECT_EQ(f.display.MeasureField().geometry(), QRect(0, 0, 65, 20));
  EXPECT_EQ(f.display.SeparatorRect(), QRect(65, 0, 7, 20));
  EXPECT_EQ(f.display.BeatField().geometry(), QRect(72, 0, 22, 20));
}

TEST(CLocationDisplay, ParsesTypedNumbers) {
  struct Case {
    const char* text;
    int value;
  };
  // Spaces are skipped, but a letter or a minus sign at the end makes the whole text 0. Too large
  // a number stops at INT_MAX before the sign is applied, so the lowest result is -INT_MAX.
  // Leading zeros add nothing, however many there are.
  const Case cases[] = {
      {" 1 2 ", 12}, {"-5", -5}, {"12a", 0}, {"", 0}, {"a12", 0},
      {"5-", 0},     {"99999999999", INT_MAX}, {"-99999999999", -INT_MAX}, {"000000000000007", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CLocationDisplay::ParseLocationNumber(c.text), c.value);
  }
  EXPECT_EQ(CLocationDisplay::ParseLocationNumber(nullptr), 0);
}

TEST(CLocationDisplay, TypedPositionIsClampedToTheRangeAndReported) {
  LocationFixture f;
  f.display.SetLocation(kTicksPerMeasure + 2 * kTicksPerBeat, FALSE);  // 2: 3
  // Measure 99 with beat 3 would be 98 * 3840 + 1920 = 378240, far past the range's end at 38400.
  EXPECT_TRUE(f.display.OnMeasureEntered("99"));
  EXPECT_EQ(f.reports.back(), (Report{1006, kValueKindTime, 10 * kTicksPerMeasure, TRUE}));
  // Measure -5 gives (-5 - 1) * 3840 = -23040 at beat 1, which is raised to 0.
  EXPECT_TRUE(f.display.OnMeasureEntered("-5"));
  EXPECT_EQ(f.reports.back().value, 0);
  // The kept measure is that of the clamped position 0, not the typed -5, so the result is 0 +
  // 960.
  EXPECT_TRUE(f.display.OnBeatEntered("2"));
  EXPECT_EQ(f.reports.back().value, kTicksPerBeat) << "measure 1 kept, beat 2";

  // Without a converter a typed number cannot become a time, so the entry is refused.
  CLocationDisplay unconnected;
  EXPECT_FALSE(unconnected.OnMeasureEntered("3"));
}

/// Types `keys` into the field's editor after a double-click, then ends with `end`.
void Edit(CLocationField& field, const char* keys, Qt::Key end) {
  // The double-click opens the editor, so it must come before the keys are sent there.
  QTest::mouseDClick(&field, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::keyClicks(field.Editor(), QString::fromLatin1(keys));
  QTest::keyClick(field.Editor(), end);
}

TEST(CValueDisplay, EscapeDiscardsEnterUpAndDownAcceptAndAFocusLossRepeatsTheLastVerdict) {
  LocationFixture f;
  QWidget elsewhere(&f.host);
  elsewhere.setFocusPolicy(Qt::StrongFocus);
  elsewhere.setGeometry(0, 20, 10, 10);
  elsewhere.show();
  f.host.activateWindow();
  // Focus changes reach widgets just in an active window; without this wait the focus-loss steps
  // could not work.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.host));
  f.display.SetLocation(0, FALSE);
  CLocationField& measure = f.display.MeasureField();

  // The first edit ended by a focus loss counts as discarded.
  QTest::mouseDClick(&measure, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_TRUE(measure.Editor()->isVisible());
  QTest::keyClicks(measure.Editor(), QStringLiteral("4"));
  elsewhere.setFocus();
  EXPECT_FALSE(measure.Editor()->isVisible());
  // The one report comes from SetLocation above; the typed 4 added none.
  EXPECT_EQ(f.reports.size(), 1u);

  struct Case {
    Qt::Key key;
    const char* typed;
    std::int64_t time;  // the reported time, -1 for none
  };
  // Typed measure 3 gives 2 * 3840, as measures count from 1. The last row must be an accepting
  // key, because the step after the loop depends on the verdict it leaves behind.
  const Case cases[] = {
      {Qt::Key_Return, "3", 2 * kTicksPerMeasure},
      {Qt::Key_Escape, "5", -1},
      {Qt::Key_Up, "4", 3 * kTicksPerMeasure},
      {Qt::Key_Down, "2", kTicksPerMeasure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = f.reports.size();
    Edit(measure, c.typed, c.key);
    EXPECT_FALSE(measure.Editor()->isVisible());
    // A discarded edit must leave the number of reports as it was, not merely repeat the old
    // value.
    if (c.time < 0) {
      EXPECT_EQ(f.reports.size(), before);
    } else {
      ASSERT_EQ(f.reports.size(), before + 1);
      EXPECT_EQ(f.reports.back().value, c.time);
    }
  }
  // The last edit was accepted: a focus loss now accepts too.
  QTest::mouseDClick(&measure, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::keyClicks(measure.Editor(), QStringLiteral("6"));
  elsewhere.setFocus();
  EXPECT_EQ(f.reports.back().value, 5 * kTicksPerMeasure);
}

TEST(CValueDisplay, DisabledWhiteTextDrawsAsDarkGrey) {
  EXPECT_EQ(CValueDisplay::DrawnColour(RGB(255, 255, 255), false), RGB(49, 49, 49));
  // Each channel grows by 50 and wraps at 256: 10 gives 60, 200 gives 250, and 255 gives 305 - 256
  // = 49.
  EXPECT_EQ(CValueDisplay::DrawnColour(RGB(10, 200, 255), false), RGB(60, 250, 49));
  EXPECT_EQ(CValueDisplay::DrawnColour(RGB(255, 255, 255), true), RGB(255, 255, 255));

  LocationFixture f;
  // Large bold strokes have pixels that the text covers fully. Thin smoothed text could show
  // blends alone and never the exact colour looked for below.
  f.font.setPixelSize(18);
  f.font.setBold(true);
  f.display.SetLocation(0, FALSE);
  f.display.setEnabled(false);
  const QImage shot = f.display.MeasureField().grab().toImage();
  bool grey = false, white = false;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      grey |= shot.pixelColor(x, y) == QColor(49, 49, 49);
      white |= shot.pixelColor(x, y) == QColor(255, 255, 255);
    }
  }
  EXPECT_TRUE(grey);
  EXPECT_FALSE(white);
}

TEST(CValueDisplay, BlinksEveryHalfSecondUntilStopped) {
  timers::ManualClock clock;  // outlives the field's timer
  LocationFixture f;
  CLocationField& field = f.display.MeasureField();
  field.UseTimer(std::make_unique<timers::ManualTimer>(clock));
  // The text starts out shown, so the first tick after 500 hides it.
  field.SetBlink(TRUE);
  std::vector<bool> shown;
  for (int i = 0; i < 4; ++i) {
    clock.Advance(500);
    shown.push_back(field.TextShown());
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
  // This fifth tick hides the text again, so the next check proves that stopping the blink brings
  // it back.
  clock.Advance(500);
  field.SetBlink(FALSE);
  EXPECT_TRUE(field.TextShown());
  // Four more periods pass without a change, so the timer has really stopped.
  clock.Advance(2000);
  EXPECT_TRUE(field.TextShown());
}

// Enters the text in a fresh display that was never created as a window, and returns the reports;
// `taken` receives the display's answer when it is given.
template <class Display>
std::vector<Report> Enter(const char* text, BOOL* taken = nullptr) {
  Display display;
  std::vector<Report> reports;
  display.SetValueChangeEntry([&](UINT id, int kind, std::int64_t value, BOOL notify) {
    reports.push_back({id, kind, value, notify});
  });
  const BOOL result = display.OnTextEntered(text);
  if (taken) *taken = result;
  return reports;
}

TEST(CNumberDisplays, PercentAndTranspositionParseFromTheRight) {
  struct Case {
    bool percent;
    const char* text;
    bool taken;
    int value;
  };
  // A percentage is held to 50 .. 200 and an empty text means 100; a transposition is held to -12
  // .. 12 and an empty text means 0. Reading from the right, "1-2" ends at its sign and gives -2.
  // "3a" passes over the letter before any digit is read, while "a3" meets it after one and is
  // refused.
  const Case cases[] = {
      {true, "75%", true, 75},    {true, "", true, 100},     {true, "300", true, 200},
      {true, "10", true, 50},     {true, "1x5", false, 0},   {true, "x150", false, 0},
      {false, "+5", true, 5},     {false, "-3", true, -3},   {false, "-30", true, -12},
      {false, "20", true, 12},    {false, "1-2", true, -2},  {false, "3a", true, 3},
      {false, "a3", false, 0},    {false, "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BOOL taken = FALSE;
    const auto reports = c.percent ? Enter<CPercentDisplay>(c.text, &taken) : Enter<CTransposeDisplay>(c.text, &taken);
    EXPECT_EQ(taken, c.taken ? TRUE : FALSE);
    if (c.taken) {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0], (Report{c.percent ? kPercentDisplayId : kTransposeDisplayId, kValueKindInt, c.value, TRUE}));
    } else {
      // A refused text sends no report at all, not even one with the value 0.
      EXPECT_TRUE(reports.empty());
    }
  }
  CTransposeDisplay transpose;
  transpose.OnTextEntered("4");
  // A positive transposition is written with its sign, although it was typed without one.
  EXPECT_EQ(transpose.Text(), "+4");
  transpose.OnTextEntered("-4");
  EXPECT_EQ(transpose.Text(), "-4");
  CPercentDisplay percent;
  // The value counts hundredths, so 12345 reads 123.45; this form has no percent sign, unlike the
  // one set by SetPercent.
  percent.SetHundredths(12345);
  EXPECT_EQ(percent.Text(), "123.45");
  percent.SetPercent(80);
  EXPECT_EQ(percent.Text(), "80%");
}

} // namespace
} // namespace transport
