// The press of a look button: followed in and out of its click area, passed on to the owner
// for other buttons, ended by a focus loss, and the enabled state shown as a look.
#include "widgets/LookButton.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace widgets {
namespace {

// An owner that records the presses that reach it.
class Owner : public QWidget {
 public:
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// A button that records its presses and releases.
class Button : public LookButton {
 public:
  using LookButton::LookButton;
  int presses = 0;
  int releases = 0;
  int redraws = 0;
  void Redraw() override { ++redraws; }

 protected:
  void OnPress() override { ++presses; }
  void OnRelease() override { ++releases; }
};

struct LookButtonTest : ::testing::Test {
  void SetUp() override {
    owner.resize(100, 50);
    button.setGeometry(0, 0, 40, 20);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  }

  Owner owner;
  Button button{&owner};
};

TEST_F(LookButtonTest, PressedLookFollowsThePointerInAndOutOfTheClickArea) {
  const RECT area{10, 0, 30, 20};
  ASSERT_TRUE(button.SetHitAreas(0x8000, &area, 1));
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(button.presses, 0);
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(15, 5));
  EXPECT_EQ(button.presses, 1);
  QTest::mouseMove(&button, QPoint(35, 5));
  EXPECT_EQ(button.LookFlags() & kLookFlagPressed, 0u);
  QTest::mouseMove(&button, QPoint(20, 5));
  EXPECT_NE(button.LookFlags() & kLookFlagPressed, 0u);
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_EQ(button.releases, 1);
  EXPECT_EQ(owner.presses, 0);
}

TEST_F(LookButtonTest, OtherButtonsGoOnToTheOwner) {
  QTest::mousePress(&button, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(button.presses, 0);
  EXPECT_EQ(owner.presses, 1);
}

TEST_F(LookButtonTest, LosingTheFocusEndsThePressWithoutARelease) {
  button.setFocusPolicy(Qt::StrongFocus);
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(&button, QPoint(6, 5));
  ASSERT_NE(button.LookFlags() & (kLookFlagFocused | kLookFlagPressed), 0u);
  button.clearFocus();
  EXPECT_EQ(button.LookFlags() & (kLookFlagFocused | kLookFlagPressed), 0u);
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(6, 5));
  EXPECT_EQ(button.releases, 0);
}

TEST_F(LookButtonTest, DisablingShowsTheDisabledLook) {
  button.SetLookFlags(kLookFlagOn, kLookFlagOn);
  button.setEnabled(false);
  EXPECT_EQ(button.CurrentLook(), kLookDisabledOn);
  EXPECT_FALSE(button.IsEnabled());
  button.setEnabled(true);
  EXPECT_EQ(button.CurrentLook(), kLookOn);
}

} // namespace
} // namespace widgets
