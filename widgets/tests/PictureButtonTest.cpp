// The picture button: the picture each state shows, the outline that decides where a press
// is a press, and where a disabled button's clicks go.
#include "widgets/PictureButton.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace widgets {
namespace {

// One plain colour per state, 8 x 8 pixels: a pixel tells which picture is shown.
QPixmap Solid(QColor colour) {
  // Any size will do as long as the pixel that Shown reads is covered.
  QPixmap picture(8, 8);
  picture.fill(colour);
  return picture;
}

// All five differ, so a wrongly chosen picture cannot pass for the right one.
const QColor kNormalColour(200, 0, 0);
const QColor kDownColour(0, 200, 0);
const QColor kFocusedColour(0, 0, 200);
const QColor kDisabledColour(90, 90, 90);
const QColor kCheckedColour(200, 200, 0);

// A parent that counts the presses that reach it.
class Parent : public QWidget {
 public:
  int presses = 0;

 protected:
  // Qt offers a press to the parent when the child ignores it, so this counts the presses the
  // button let through.
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct ButtonRig {
  explicit ButtonRig(ButtonInput input = ButtonInput::PushButton) : button(&parent, input) {
    parent.resize(60, 40);
    button.setGeometry(10, 10, 20, 20);
    button.SetStatePicture(kPictureNormal, Solid(kNormalColour));
    button.SetStatePicture(kPictureDown, Solid(kDownColour));
    button.SetStatePicture(kPictureFocused, Solid(kFocusedColour));
    button.SetStatePicture(kPictureDisabled, Solid(kDisabledColour));
    button.SetStatePicture(kPictureChecked, Solid(kCheckedColour));
    parent.show();
    parent.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the focused case depends on
    // this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&parent));
    // The active window hands its first focusable child the focus.
    button.clearFocus();
  }
  // Reads the middle of the 20 x 20 button, which an 8 x 8 picture left in the top left corner
  // would not reach.
  QColor Shown() { return button.grab().toImage().pixelColor(10, 10); }

  // Must stay before the button: members are destroyed in reverse order, so the button leaves its
  // parent first. The other way round the parent would delete a child that is a member.
  Parent parent;
  PictureButton button;
};

TEST(PictureButton, EachStateShowsItsPicture) {
  struct Case {
    const char* state;
    void (*enter)(PictureButton&);
    QColor shown;
  };
  // The last two cases fix the precedence and the fallback: disabled wins over down and checked,
  // and a null pixmap takes a state's picture away, so the normal one is shown.
  const Case cases[] = {
      {"normal", [](PictureButton&) {}, kNormalColour},
      {"down", [](PictureButton& b) { b.setDown(true); }, kDownColour},
      {"focused", [](PictureButton& b) { b.setFocus(); }, kFocusedColour},
      {"disabled", [](PictureButton& b) { b.setEnabled(false); }, kDisabledColour},
      {"checked", [](PictureButton& b) { b.setCheckable(true); b.setChecked(true); }, kCheckedColour},
      {"disabled over down and checked",
       [](PictureButton& b) { b.setCheckable(true); b.setChecked(true); b.setDown(true); b.setEnabled(false); },
       kDisabledColour},
      {"a state without a picture shows the normal one",
       [](PictureButton& b) { b.SetStatePicture(kPictureDown, QPixmap()); b.setDown(true); }, kNormalColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // A new rig per case keeps one case's state out of the next.
    ButtonRig rig;
    c.enter(rig.button);
    EXPECT_EQ(rig.Shown(), c.shown);
  }
}

TEST(PictureButton, OnlyAPressInsideTheOutlineIsAPress) {
  ButtonRig rig;
  // A diamond: the corners of the rectangle are outside.
  rig.button.SetOutline(QRegion(QPolygon({QPoint(10, 0), QPoint(20, 10), QPoint(10, 20), QPoint(0, 10)})));
  int clicks = 0;
  QObject::connect(&rig.button, &QAbstractButton::clicked, [&clicks] { ++clicks; });

  // In the diamond a point is inside when its distances from 10 in x and y add up to at most 10;
  // (1, 1) gives 9 + 9 = 18.
  QTest::mousePress(&rig.button, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_FALSE(rig.button.isDown()) << "a corner is outside";
  QTest::mouseRelease(&rig.button, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(clicks, 0);

  QTest::mousePress(&rig.button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(rig.button.isDown());
  // The press also gives the button the focus, so this shows down winning over focused.
  EXPECT_EQ(rig.Shown(), kDownColour);
  QTest::mouseRelease(&rig.button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rig.Shown(), kFocusedColour) << "up again, with the focus the click gave it";
}

TEST(PictureButton, ADisabledWindowButtonPassesClicksToItsParentAndAPushButtonSwallowsThem) {
  for (const ButtonInput input : {ButtonInput::Window, ButtonInput::PushButton}) {
    ButtonRig rig(input);
    rig.button.setEnabled(false);
    // A click is a press and a release, but the parent counts presses, so one click passed on
    // gives 1.
    QTest::mouseClick(&rig.button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(rig.parent.presses, input == ButtonInput::Window ? 1 : 0);
    // The input kind also decides the focus: the window kind takes none, the push button kind
    // takes it by click and by Tab.
    EXPECT_EQ(rig.button.focusPolicy(), input == ButtonInput::Window ? Qt::NoFocus : Qt::StrongFocus);
  }
}

} // namespace
} // namespace widgets
