// The arrow buttons and the high/low switch, pressed with the mouse on a clock the test moves.
#include "plugins/chordform/ChordFormState.h"
#include "plugins/chordform/ui/ChordFormSkin.h"
#include "plugins/chordform/ui/ImageButtons.h"
#include "plugins/chordform/ui/LayoutStrings.h"
#include "plugins/chordform/ui/tests/UiTestSupport.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace chordform {
namespace {

// The values only have to differ, so that Count can tell the messages of the two buttons apart.
constexpr UINT kCommand = 2, kRelease = 4, kSwitchCommand = 8;

// The declaration order carries the set-up: resources, clock and skin exist before the buttons
// that use them, as do the command list and the state. On the way down the parent goes first and
// takes its child buttons with it, while the skin and the clock are still there.
class ImageButtonTest : public ::testing::Test {
 protected:
  ImageButtonTest() {
    parent.resize(504, 265);
    // The arrow gets two commands, one for the press and its repetitions and one for the release.
    // The switch has a single command.
    EXPECT_TRUE(arrow->Create(layout::kCapoUp, kCommand, kRelease));
    EXPECT_TRUE(highSwitch->Create(layout::kHighSwitch, kSwitchCommand));
    parent.show();
  }

  int Count(UINT command) const { return static_cast<int>(std::count(sent.begin(), sent.end(), command)); }
  // Kind 0 is the normal picture, 1 pressed and 2 disabled. The tests compare addresses within the
  // skin, not pixels.
  const pictures::CPngImage* Arrow(int kind) const { return &skin.upArrow[kind]; }
  const pictures::CPngImage* Switch(bool high, int kind) const {
    // The high set comes first, at 0 to 2, and the other set follows at 3 to 5. Switch(false, 2)
    // is thus picture 5.
    return &skin.switchPictures[(high ? 0 : 3) + kind];
  }

  /// What `button` should show: the window picture under it with `picture` drawn over it.
  QImage Composed(const ImageButton& button, const pictures::CPngImage& picture) const {
    // The expected and the grabbed image are both brought to RGB32, so that comparing them is
    // about colours and not about pixel formats.
    QImage expected = skin.background.copy(button.Placement()).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&expected);
    painter.drawImage(0, 0, picture.Image());
    return expected;
  }
  static QImage Shown(ImageButton& button) { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  chordformtest::ModuleResources resources;
  chordformtest::ButtonClock buttons;
  timers::ManualClock& clock = buttons.clock;
  chordformtest::SkinReference skinReference;
  const ChordFormSkin& skin = *Skin();
  std::vector<UINT> sent;
  CommandSink sink = [this](UINT command) { sent.push_back(command); };
  ChordFormState state;
  QWidget parent;
  // Raw pointers, because the parent widget owns its children and deletes them.
  RepeatButton* arrow = new RepeatButton(&parent, sink, skin.upArrow.data(), skin.intervalsMs);
  // The switch is given the state itself and follows later changes of its high flag, which the
  // tests make directly.
  PositionSwitch* highSwitch = new PositionSwitch(&parent, sink, skin.switchPictures.data(), state);
};

TEST_F(ImageButtonTest, AHeldArrowRepeatsFasterAndReleasesOnce) {
  EXPECT_EQ(arrow->Placement(), QRect(177, 5, 17, 11));
  QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Count(kCommand), 1) << "the press sends at once";
  EXPECT_EQ(arrow->CurrentPicture(), Arrow(1));
  clock.Advance(1000);
  // Four repetitions at 250 ms fill the first second. Eight at 125 ms fill the next, which uses up
  // twelve of the skin's thirteen intervals and leaves the last one, 64 ms, to go on repeating.
  EXPECT_EQ(Count(kCommand), 1 + 4);
  clock.Advance(1000);
  EXPECT_EQ(Count(kCommand), 1 + 4 + 8) << "then the 64 ms repetition starts";
  clock.Advance(640);
  // 640 ms hold ten repetitions of 64 ms, which brings the total to 23.
  EXPECT_EQ(Count(kCommand), 1 + 4 + 8 + 10);
  QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Count(kRelease), 1);
  EXPECT_EQ(arrow->CurrentPicture(), Arrow(0));
  clock.Advance(1000);
  EXPECT_EQ(Count(kCommand), 23) << "nothing after the release";
  EXPECT_EQ(Count(kRelease), 1);
}

TEST_F(ImageButtonTest, DraggingOutStopsAndBackInResumesWithTheIntervalReached) {
  QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(5, 5));
  clock.Advance(1000);  // 1 + 4, now at the 125 ms intervals
  // The arrow is 17 by 11 pixels, so 40,40 is well outside while the button is still held.
  QTest::mouseMove(arrow, QPoint(40, 40));
  EXPECT_EQ(arrow->CurrentPicture(), Arrow(0));
  clock.Advance(1000);
  EXPECT_EQ(Count(kCommand), 5) << "outside nothing repeats";
  QTest::mouseMove(arrow, QPoint(6, 6));
  EXPECT_EQ(Count(kCommand), 6) << "back inside sends at once";
  // This shows that the place in the interval list survived the drag: starting over at 250 ms
  // would leave the count at 6.
  clock.Advance(125);
  EXPECT_EQ(Count(kCommand), 7);
  QTest::mouseMove(arrow, QPoint(40, 40));
  QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(40, 40));
  EXPECT_EQ(Count(kRelease), 1) << "the release goes out outside too";
}

// The clock does not move here, so the one command comes from the press alone. Comparing the whole
// list also checks that the release follows it.
TEST_F(ImageButtonTest, PressDragOutReleaseOutsideSendsEachOnce) {
  QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(arrow, QPoint(-20, 30));
  QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(-20, 30));
  EXPECT_EQ(sent, (std::vector<UINT>{kCommand, kRelease}));
}

TEST_F(ImageButtonTest, CancelModeSendsTheReleaseAndEndsThePress) {
  QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(5, 5));
  arrow->CancelMode();
  EXPECT_EQ(sent, (std::vector<UINT>{kCommand, kRelease}));
  EXPECT_FALSE(arrow->Repeating());
  // The mouse button is still down after the cancel, so its release does arrive later and must
  // find no press to end.
  QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Count(kRelease), 1) << "the ended press releases nothing more";
}

TEST_F(ImageButtonTest, DisablingShowsTheDisabledPicture) {
  arrow->setEnabled(false);
  EXPECT_EQ(arrow->CurrentPicture(), Arrow(2));
  const QImage grabbed = arrow->grab().toImage();
  const QImage& disabled = skin.upArrow[2].Image();
  EXPECT_EQ(grabbed.pixelColor(8, 8), disabled.pixelColor(8, 8));
  arrow->setEnabled(true);
  EXPECT_EQ(arrow->CurrentPicture(), Arrow(0));

  highSwitch->setEnabled(false);
  // The state starts with the high flag off, so the disabled picture comes from the second set.
  EXPECT_EQ(highSwitch->CurrentPicture(), Switch(false, 2));
  highSwitch->setEnabled(true);
  EXPECT_EQ(highSwitch->CurrentPicture(), Switch(false, 0));
}

TEST_F(ImageButtonTest, EachLookDrawsItsPictureOverTheWindowPicture) {
  EXPECT_EQ(Shown(*arrow), Composed(*arrow, *Arrow(0))) << "normal";
  QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Shown(*arrow), Composed(*arrow, *Arrow(1))) << "pressed";
  QTest::mouseMove(arrow, QPoint(40, 40));
  EXPECT_EQ(Shown(*arrow), Composed(*arrow, *Arrow(0))) << "dragged out";
  QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(40, 40));
  arrow->setEnabled(false);
  EXPECT_EQ(Shown(*arrow), Composed(*arrow, *Arrow(2))) << "disabled";

  QTest::mousePress(highSwitch, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Shown(*highSwitch), Composed(*highSwitch, *Switch(false, 1))) << "the switch pressed";
  QTest::mouseRelease(highSwitch, Qt::LeftButton, {}, QPoint(10, 10));
}

// Unlike the arrow, the switch sends nothing on the press: leaving it before letting go takes the
// click back.
TEST_F(ImageButtonTest, TheSwitchSendsOnAReleaseInsideAndFollowsTheHighFlag) {
  EXPECT_EQ(highSwitch->Placement(), QRect(317, 7, 64, 20));
  QTest::mousePress(highSwitch, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(highSwitch->CurrentPicture(), Switch(false, 1));
  // The switch is 64 pixels wide, so x = 100 is outside although the height still matches.
  QTest::mouseMove(highSwitch, QPoint(100, 10));
  EXPECT_EQ(highSwitch->CurrentPicture(), Switch(false, 0));
  QTest::mouseRelease(highSwitch, Qt::LeftButton, {}, QPoint(100, 10));
  EXPECT_TRUE(sent.empty()) << "released outside";

  QTest::mousePress(highSwitch, Qt::LeftButton, {}, QPoint(10, 10));
  // The sink here merely records commands, so the test sets the flag itself. It does so before the
  // release, because the switch picks its set of pictures when the press ends.
  state.high = true;  // as the parent does on the command
  QTest::mouseRelease(highSwitch, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(sent, std::vector<UINT>{kSwitchCommand});
  EXPECT_EQ(highSwitch->CurrentPicture(), Switch(true, 0));

  highSwitch->setEnabled(false);
  state.high = false;  // changed elsewhere
  // Setting the flag is a plain assignment, so Refresh is called to have the switch read it again.
  // The disabled look stays and the set changes, from picture 2 to picture 5.
  highSwitch->Refresh();
  EXPECT_EQ(highSwitch->CurrentPicture(), Switch(false, 2)) << "the same kind of the other set";
}

} // namespace
} // namespace chordform
