// The picture controls over the module's pictures: switches and their hooks, the repeat of a
// held button, captions and names cut by whole characters, the fader and the meter.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/controls/CLevelMeter.h"
#include "plugins/mixer/ui/controls/CRepeatBtn.h"
#include "plugins/mixer/ui/controls/CSwBtn.h"
#include "plugins/mixer/ui/controls/KeyCodes.h"
#include "plugins/mixer/ui/controls/PartCtrl.h"
#include "plugins/mixer/ui/controls/Slider.h"
#include "plugins/mixer/ui/controls/TextFitting.h"
#include "shared/timers/WidgetTimer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace mixerui {
namespace {

struct Click {
  UINT id;
  int value;
};

// Gives each test a shown parent the size of a strip and a hook that logs into `clicks`. Controls
// declared in a test body, or in a derived fixture, are destroyed before `owner` and `clicks`, so
// neither goes away under a living control.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner.resize(228, 32);
    owner.show();
  }

  // The hook captures the fixture by pointer and drops its third argument; only the identifier and
  // the new value are logged.
  ClickHook Recorder() {
    return [this](UINT id, int value, int) { clicks.push_back({id, value}); };
  }

  mixeruitest::ModuleResources resources;
  QWidget owner;
  std::vector<Click> clicks;
};

TEST_F(ControlsTest, ClickReleasedInsideFlipsOnceAndReleasedOutsideDoesNothing) {
  CSwBtn mute;
  ASSERT_TRUE(mute.Create(68, 6, 0x40002, &owner));
  ASSERT_TRUE(mute.SetImage(kPictureMute, Recorder(), 0xFD00, TRUE, FALSE));
  EXPECT_EQ(mute.size(), QSize(16, 18));

  // Press and release both fall inside the 16 by 18 button, so the state flips from 0 to 1 and the
  // hook hears the new value, not the old one.
  QTest::mouseClick(&mute, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].id, 0x40002u);
  EXPECT_EQ(clicks[0].value, 1);
  EXPECT_EQ(mute.GetCheck(), 1);

  QTest::mousePress(&mute, Qt::LeftButton, {}, QPoint(5, 5));
  // x = 40 lies well beyond the 16 pixel width. Releasing there must neither report nor flip, so
  // the count stays at the one click from before.
  QTest::mouseMove(&mute, QPoint(40, 5));
  QTest::mouseRelease(&mute, Qt::LeftButton, {}, QPoint(40, 5));
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(mute.GetCheck(), 1);
}

TEST_F(ControlsTest, PressOutsideTheHotAreaIsIgnoredAndTakesNoFocus) {
  CSwBtn button;
  ASSERT_TRUE(button.Create(0, 0, 7, &owner));
  ASSERT_TRUE(button.SetImage(kPictureMute, Recorder(), 0xFD00, TRUE, FALSE));
  // The hot area covers only the upper left 8 by 8 pixels of the 16 by 18 button. (12, 12) is
  // therefore on the widget but outside the area, while (3, 3) is inside it.
  const RECT hot{0, 0, 8, 8};
  ASSERT_TRUE(button.SetHotRects(0x8000, &hot, 1));
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(12, 12));
  EXPECT_TRUE(clicks.empty());
  // Focus has to be checked before the second click, since that one is accepted and may take it.
  EXPECT_FALSE(button.hasFocus());
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ControlsTest, CtrlArrowsSwitchOnReleaseOnlyTowardsTheOtherStateAndAlwaysReachTheKeyHook) {
  CSwBtn button;
  ASSERT_TRUE(button.Create(0, 0, 9, &owner));
  ASSERT_TRUE(button.SetImage(kPictureSolo, Recorder(), 0xFD00, TRUE, FALSE));
  std::vector<UINT> keys;
  button.SetKeyHook([&](UINT message, UINT, UINT key, int, UINT) {
    // QTest also sends the Ctrl key itself for a modified click, so only the arrows are kept. The
    // message goes above the key's low byte to keep presses and releases apart.
    if (key == kVkUp || key == kVkDown) keys.push_back(message << 8 | key);
  });
  button.setFocus();

  // Ctrl+Up asks for off and Ctrl+Down for on. An arrow that asks for the present state reports
  // nothing, so three arrows give one click.
  QTest::keyClick(&button, Qt::Key_Up, Qt::ControlModifier);  // already off: nothing
  EXPECT_TRUE(clicks.empty());
  QTest::keyClick(&button, Qt::Key_Down, Qt::ControlModifier);  // off -> on
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].value, 1);
  QTest::keyClick(&button, Qt::Key_Down, Qt::ControlModifier);  // already on: nothing
  EXPECT_EQ(clicks.size(), 1u);
  // Three arrow clicks make three presses and three releases. All six reach the key hook,
  // including those that changed no state.
  EXPECT_EQ(keys.size(), 6u);
}

TEST_F(ControlsTest, InvertedButtonStartsOnAndDisabledButtonTakesNoClicks) {
  CSwBtn metronome;
  ASSERT_TRUE(metronome.Create(0, 0, 0x40009, &owner));
  // The last argument inverts the button: it reads as checked from the start while it still wears
  // the normal look.
  ASSERT_TRUE(metronome.SetImage(4007, Recorder(), 0xFD00, TRUE, TRUE));
  EXPECT_EQ(metronome.GetCheck(), 1);
  EXPECT_EQ(metronome.GetState(), widgets::kLookNormal);
  // Disabling keeps the state, which is why the look is the disabled one for a button that is on.
  // The mouse click below must then leave the hook silent.
  metronome.Enable(FALSE);
  EXPECT_EQ(metronome.GetState(), widgets::kLookDisabledOn);
  metronome.SetToolTip("Metronome");
  QTest::mouseClick(&metronome, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(metronome.toolTip(), "Metronome");
}

TEST_F(ControlsTest, HeldRepeatButtonReportsFromTheTwelfthTickAndOnceMoreOnRelease) {
  timers::ManualClock clock;
  CRepeatBtn scroll;
  // The timer is replaced by one that the manual clock drives, so the ticks are exact and the test
  // does not wait in real time.
  scroll.SetTimer(std::make_unique<timers::ManualTimer>(clock));
  ASSERT_TRUE(scroll.Create(0, 0, 3001, &owner));
  ASSERT_TRUE(scroll.SetImage(3025, Recorder(), 0x8900, FALSE, FALSE));

  QTest::mousePress(&scroll, Qt::LeftButton, {}, QPoint(4, 4));
  // Eleven ticks are still the initial delay. The twelfth gives the first report and each later
  // tick one more: 1 after twelve, 4 after fifteen, and the release adds the fifth.
  clock.Advance(11 * CRepeatBtn::kTickMs);
  EXPECT_TRUE(clicks.empty());
  clock.Advance(CRepeatBtn::kTickMs);
  EXPECT_EQ(clicks.size(), 1u);
  clock.Advance(3 * CRepeatBtn::kTickMs);
  EXPECT_EQ(clicks.size(), 4u);
  QTest::mouseRelease(&scroll, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(clicks.size(), 5u);
  EXPECT_FALSE(scroll.Repeating());

  clicks.clear();
  // Without any tick in between, the only report is the one on release, so a short click counts
  // once.
  QTest::mouseClick(&scroll, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ControlsTest, CancelledHoldStopsTheRepeat) {
  timers::ManualClock clock;
  CRepeatBtn scroll;
  scroll.SetTimer(std::make_unique<timers::ManualTimer>(clock));
  ASSERT_TRUE(scroll.Create(0, 0, 3000, &owner));
  ASSERT_TRUE(scroll.SetImage(3023, Recorder(), 0x8900, FALSE, FALSE));
  QTest::mousePress(&scroll, Qt::LeftButton, {}, QPoint(4, 4));
  // Cancelling ends the hold without the extra report that a release gives. Forty ticks are far
  // past the twelfth, so a timer left running would show up in `clicks`.
  scroll.CancelMode();
  EXPECT_FALSE(scroll.Repeating());
  clock.Advance(40 * CRepeatBtn::kTickMs);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ControlsTest, PureBlackStripPixelsAreNotDrawn) {
  CSwBtn mute;
  ASSERT_TRUE(mute.Create(0, 0, 1, &owner));
  ASSERT_TRUE(mute.SetImage(kPictureMute, Recorder(), 0xFD00, TRUE, FALSE));
  // Rendering over green makes undrawn pixels visible: the corner keeps the green, the middle of
  // the button covers it.
  const QImage shown = mixeruitest::Rendered(mute, Qt::green);
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::green));  // a black corner of the strip
  EXPECT_NE(shown.pixelColor(8, 9), QColor(Qt::green));
}

TEST_F(ControlsTest, CaptionTooWideIsCutByWholeCharactersAndLosesItsCentring) {
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  const QString text = QString::fromUtf8("M\xF0\x9F\x8E\xB9\xF0\x9F\x8E\xB9\xF0\x9F\x8E\xB9");  // M and three keyboards
  const TextFit whole = FitWholeCharacters(text, font, 1000);
  // QString counts UTF-16 units, so this text has length 7: one for the M and two for each of the
  // three keyboards.
  ASSERT_EQ(whole.length, text.size());
  // Tries each width below the full one. A cut that ends on a high surrogate would split a
  // keyboard, so lengths such as 2, 4 or 6 must not come out; 1, 3 and 5 are whole.
  for (int width = 1; width < whole.measured.width(); ++width) {
    const TextFit fit = FitWholeCharacters(text, font, width);
    EXPECT_FALSE(fit.length > 0 && text.at(fit.length - 1).isHighSurrogate()) << "width " << width;
    if (fit.length > 0) {
      EXPECT_LE(fit.measured.width(), width);
    }
  }

  CSwBtn button;
  ASSERT_TRUE(button.Create(0, 0, 1, &owner));
  ASSERT_TRUE(button.SetImage(4007, Recorder(), 0xFD00, TRUE, FALSE));
  // Twelve pixels are too narrow for the eleven characters of the caption, so the stored length
  // must be below 11 and both ways of asking about clipping must agree.
  const RECT narrow{0, 0, 12, 18};
  BOOL clipped = FALSE;
  ASSERT_TRUE(button.SetText(&font, "Piano right", 0x8000, &narrow, 1, kAlignCentre | kAlignMiddle, 0, 1.0f, 0.5f,
                             &clipped, TRUE));
  EXPECT_TRUE(clipped);
  EXPECT_TRUE(button.IsTextClipped());
  EXPECT_LT(button.TextLength(widgets::kLookNormal), 11);
  // The mask 0xC000 has two bits set while a single rectangle is passed, and the call must report
  // failure.
  EXPECT_FALSE(button.SetText(&font, "x", 0xC000, &narrow, 1, 0, 0, 1.0f, 0.5f, nullptr, FALSE));
}

TEST_F(ControlsTest, LabelShowsTheStripPictureUnderItAndCutsLongNames) {
  PartCtrl label;
  // The four numbers are edges, not a position and a size: 67 - 7 by 27 - 7 gives the 60 by 20
  // label checked below.
  ASSERT_TRUE(label.Create(7, 7, 67, 27, 0x40001, &owner));
  ASSERT_TRUE(label.SetBackground(4014, kStyleClearType));
  pictures::CPngImage strip;
  // The picture is loaded a second time as the reference. Label pixel (x, y) must equal strip
  // pixel (x + 7, y + 7), so (59, 19) is compared with (66, 26).
  ASSERT_TRUE(LoadMixerPicture(strip, 4014));
  const QImage shown = label.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(60, 20));
  for (const QPoint at : {QPoint(0, 0), QPoint(59, 19), QPoint(30, 3)})
    EXPECT_EQ(shown.pixelColor(at), strip.Image().pixelColor(at + QPoint(7, 7))) << at.x() << "," << at.y();

  BOOL fits = TRUE;
  // Without a font the call still succeeds but keeps no text, so a caller has to set the font
  // before the name.
  EXPECT_TRUE(label.SetText("ignored before the font", &fits, TRUE));
  EXPECT_TRUE(label.GetText().isEmpty());
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  label.SetFont(&font);
  ASSERT_TRUE(label.SetText("A very long part name", &fits, TRUE));
  EXPECT_FALSE(fits);
  EXPECT_GT(label.FitLength(), 0);
  ASSERT_TRUE(label.SetText("Bass", &fits, TRUE));
  EXPECT_TRUE(fits);
  // -1 means the whole name fits; a positive value, as for the long name above, is the length that
  // is shown.
  EXPECT_EQ(label.FitLength(), -1);
  EXPECT_EQ(label.focusPolicy(), Qt::NoFocus) << "the label takes no tab stop";

  // A name keeps at most 255 bytes, cut after a whole character.
  struct Case {
    QString name;
    QString kept;
  };
  // Each of these characters takes two bytes in UTF-8. 127 of them make 254 bytes and a 128th
  // would make 256, so one byte stays unused; with the "c" in front, 1 + 254 fills the 255
  // exactly.
  const QString twoByte(200, QChar(0xE9));  // 400 bytes
  const Case cases[] = {{QString(255, 'a'), QString(255, 'a')},
                        {QString(300, 'b'), QString(255, 'b')},
                        {twoByte, QString(127, QChar(0xE9))},
                        {"c" + twoByte, "c" + QString(127, QChar(0xE9))}};
  for (const Case& c : cases) {
    ASSERT_TRUE(label.SetText(c.name, &fits, FALSE));
    EXPECT_EQ(label.GetText(), c.kept) << c.name.size();
    EXPECT_LE(label.GetText().toUtf8().size(), 255);
  }
}

// Adds a fader that spans x 133 to 213, 80 pixels, with a range of 0 to 127, starting at its
// default of 101. Setting it up leaves `clicks` empty, so tests can count from zero.
class FaderTest : public ControlsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it prepares the owner the fader is created in.
    ControlsTest::SetUp();
    ASSERT_TRUE(fader.Create(133, 4, 213, 18, 0x40006, &owner));
    ASSERT_TRUE(fader.SetImages(TRUE, kPictureFaderKnob, kPictureFaderOverlay, 4014, Recorder()));
    ASSERT_TRUE(fader.SetRange(0, 127, 101));
    ASSERT_TRUE(fader.SetValue(101, TRUE));
  }
  Slider fader;
};

TEST_F(FaderTest, TheDefaultHasItsOwnPositionAndOutOfRangeValuesAreRefused) {
  EXPECT_EQ(fader.KnobX(), 57);
  // The widget's mask follows the knob: 8 by 12 pixels, starting at the knob's x.
  EXPECT_EQ(fader.mask().boundingRect(), QRect(57, 1, 8, 12));
  // With no limits set, a value outside the range is refused and the old one stays. Once SetLimits
  // has run, the same 128 is accepted and becomes 110.
  EXPECT_FALSE(fader.SetValue(128, TRUE));
  EXPECT_FALSE(fader.SetValue(-1, TRUE));
  EXPECT_EQ(fader.GetValue(), 101);
  // Inside limits a value beyond them is held at the limit.
  ASSERT_TRUE(fader.SetLimits(0, 110));
  EXPECT_TRUE(fader.SetValue(128, TRUE));
  EXPECT_EQ(fader.GetValue(), 110);
  // Values set by code do not call the hook, so an owner can write values back without hearing its
  // own change.
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FaderTest, ClickCentresTheKnobAndDragStopsAtTheEnd) {
  QTest::mousePress(&fader, Qt::LeftButton, {}, QPoint(60, 7));
  // The knob is 8 pixels wide, so a press at x = 60 puts its left edge at 60 - 4 = 56. The
  // reported value is the one the position table gives for 56.
  EXPECT_EQ(fader.KnobX(), 56);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].value, fader.Positions()->ValueAt(56));
  QTest::mouseMove(&fader, QPoint(200, 7));
  // The knob stops where its right edge meets the fader's: 80 - 8 = 72, which stands for the
  // maximum of 127.
  EXPECT_EQ(fader.KnobX(), 72);
  EXPECT_EQ(fader.GetValue(), 127);
  QTest::mouseRelease(&fader, Qt::LeftButton, {}, QPoint(200, 7));
}

TEST_F(FaderTest, HighLimitHoldsTheValue) {
  ASSERT_TRUE(fader.SetLimits(0, 100));
  QTest::mousePress(&fader, Qt::LeftButton, {}, QPoint(60, 7));
  QTest::mouseMove(&fader, QPoint(200, 7));
  EXPECT_EQ(fader.GetValue(), 100);
  // The limit must hold for what the hook hears as well, not only for the final value.
  for (const Click& click : clicks) EXPECT_LE(click.value, 100);
  QTest::mouseRelease(&fader, Qt::LeftButton, {}, QPoint(200, 7));
}

TEST_F(FaderTest, CtrlArrowsStepByOneAndStopAtTheMinimum) {
  fader.setFocus();
  QTest::keyClick(&fader, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(fader.GetValue(), 102);
  ASSERT_EQ(clicks.size(), 1u);
  // SetValue does not report, so the count is still 1 from the step to 102. A step down from 0
  // changes nothing and must not report either.
  ASSERT_TRUE(fader.SetValue(0, TRUE));
  QTest::keyClick(&fader, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(fader.GetValue(), 0);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ControlsTest, MeterLightsTheTruncatedShareOfItsWidth) {
  CLevelMeter meter;
  ASSERT_TRUE(meter.Create(134, 11, 0x40007, &owner));
  ASSERT_TRUE(meter.SetImage(kPictureMonoMeter, kMeterRight));
  ASSERT_TRUE(meter.SetRange(0, 127));
  EXPECT_EQ(meter.size(), QSize(76, 7));
  // The extent is value * 76 / 127 with the fraction dropped: 64 gives 38.3 and so 38, 1 gives 0.6
  // and so 0. Values outside the range are first brought to its ends, so 300 counts as 127 and -5
  // as 0.
  const struct {
    int value;
    int extent;
    int shown;
  } cases[] = {{127, 76, 127}, {64, 38, 64}, {1, 0, 1}, {300, 76, 127}, {-5, 0, 0}};
  for (const auto& c : cases) {
    meter.SetValue(c.value, TRUE);
    EXPECT_EQ(meter.Extent(), c.extent) << c.value;
    EXPECT_EQ(meter.GetValue(), c.shown) << c.value;
  }
  meter.SetValue(64, TRUE);
  const QImage shown = meter.grab().toImage();
  pictures::CPngImage picture;
  ASSERT_TRUE(LoadMixerPicture(picture, kPictureMonoMeter));
  // At 64 the extent is 38, so column 37 is the last lit one. The picture holds the lit meter in
  // its upper 7 rows and the unlit one 7 rows further down.
  EXPECT_EQ(shown.pixelColor(37, 3), picture.Image().pixelColor(37, 3));      // lit
  EXPECT_EQ(shown.pixelColor(38, 3), picture.Image().pixelColor(38, 7 + 3));  // unlit
  // The same truncation along a length of 7: 64 * 7 / 127 is 3.5 and gives 3.
  EXPECT_EQ(MeterExtent(64, 0, 127, 7), 3);
}

} // namespace
} // namespace mixerui
