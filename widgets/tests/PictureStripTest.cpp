// The looks of a picture strip: strip layout by state mask, the look the flags select, the
// stand-in for a look a layer leaves out, click areas and outlines.
#include "widgets/PictureStrip.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

// Turns a state mask into one flag per look. Look 0 has the highest bit, 0x8000, and look 7 the
// bit 0x0100.
LookPresence PresenceOf(unsigned mask) {
  LookPresence present{};
  for (int look = 0; look < kLookCount; ++look) present[look] = StripNames(mask, kFirstLookBit, look);
  return present;
}

TEST(PictureStrip, SevenLooksOf126RowsAre18RowsEachAndPressedOffShowsPressedOn) {
  // 0xFD00 has seven of the eight look bits set, so a look gets 126 / 7 = 18 rows. Look 6, bit
  // 0x0200, is left out: its offset is -1 and look 7 follows directly at 108, with no gap in the
  // strip.
  const std::optional<StripRows> layout = LayoutStrip(0xFD00, kFirstLookBit, kLookCount, 126);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->rowHeight, 18);
  const std::array<int, kLookCount> offsets{0, 18, 36, 54, 72, 90, -1, 108};
  EXPECT_EQ(layout->offsets, offsets);
  EXPECT_EQ(SubstituteLook(kLookPressed, PresenceOf(0xFD00)), kLookPressedOn);
  EXPECT_EQ(layout->Presence(), PresenceOf(0xFD00));
}

TEST(PictureStrip, MaskWithoutLooksGivesNoLayout) {
  // The bits of 0x00FF all lie below the look bits, so there is nothing to share the rows among.
  EXPECT_FALSE(LayoutStrip(0x00FF, kFirstLookBit, kLookCount, 126));
}

TEST(PictureStrip, SubstitutesOfAThreeLookStrip) {
  // 0x8900: normal-off, disabled-off and pressed-on only.
  const LookPresence present = PresenceOf(0x8900);
  const struct {
    int state;
    int shown;
  } cases[] = {
      {kLookNormal, kLookNormal},     {kLookFocused, kLookNormal},     {kLookOn, kLookNormal},
      {kLookOnFocused, kLookNormal},  {kLookDisabled, kLookDisabled},  {kLookDisabledOn, kLookDisabled},
      {kLookPressed, kLookPressedOn}, {kLookPressedOn, kLookPressedOn},
  };
  for (const auto& c : cases) EXPECT_EQ(SubstituteLook(c.state, present), c.shown) << "state " << c.state;
}

// The rows fix the precedence of the flags: disabled wins over pressed, and pressed over focused.
// Inverting swaps the on and off looks, except for a disabled button.
TEST(PictureStrip, FlagsSelectTheLook) {
  const struct {
    unsigned flags;
    bool inverted;
    int state;
  } cases[] = {
      {0, false, kLookNormal},
      {kLookFlagOn, false, kLookOn},
      {kLookFlagOn, true, kLookNormal},  // inverted: value 1 shows the off looks
      {0, true, kLookOn},
      {kLookFlagFocused | kLookFlagOn, false, kLookOnFocused},
      {kLookFlagFocused | kLookFlagPressed, false, kLookPressed},
      {kLookFlagDisabled | kLookFlagPressed | kLookFlagOn, false, kLookDisabledOn},
      {kLookFlagDisabled | kLookFlagOn, true, kLookDisabledOn},  // disabled looks follow the value itself
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookOf(c.flags, c.inverted), c.state) << "flags " << c.flags << " inverted " << c.inverted;
}

TEST(PictureStrip, ClickAreasNeedOneRectanglePerState) {
  StateAreas areas;
  const RECT two[] = {{1, 2, 11, 12}, {0, 0, 5, 5}};
  // With first bit 0x80 and three states, the states have the bits 0x80, 0x40 and 0x20. 0xE0 names
  // all three, and a refused call leaves state 0 without an area.
  EXPECT_FALSE(areas.Set(0xE0, 0x80, 3, two, 2)) << "three states, two rectangles";
  EXPECT_FALSE(areas.Has(0));
  // 0xA0 names states 0 and 2. Rectangles are taken in the order of the named states, so the
  // second one belongs to state 2 and not to state 1.
  ASSERT_TRUE(areas.Set(0xA0, 0x80, 3, two, 2));
  EXPECT_EQ(areas.Area(0), QRect(1, 2, 10, 10)) << "right and bottom lie outside";
  EXPECT_FALSE(areas.Has(1));
  EXPECT_TRUE(areas.Has(2));
}

// An ellipse needs exactly the two corner points and a rounded rectangle a third one; a wrong
// count or an unknown kind gives no region.
TEST(PictureStrip, OutlinesNeedTheirPointCountsAndLeaveTheFarEdgesOut) {
  const POINT two[] = {{0, 0}, {30, 20}};
  const POINT three[] = {{0, 0}, {30, 20}, {8, 8}};
  EXPECT_FALSE(OutlineRegion(three, 3, kOutlineEllipse));
  EXPECT_FALSE(OutlineRegion(two, 2, kOutlineRoundRect));
  EXPECT_FALSE(OutlineRegion(two, 2, 9));
  const std::optional<QRegion> ellipse = OutlineRegion(two, 2, kOutlineEllipse);
  ASSERT_TRUE(ellipse);
  EXPECT_TRUE(ellipse->contains(QPoint(15, 10)));
  // From the centre (15, 10) with radii 15 and 10, (1, 1) gives 0.87 + 0.81, more than 1, so it is
  // outside.
  EXPECT_FALSE(ellipse->contains(QPoint(1, 1)));
  // QRect::right is the last column inside, so a far edge of 30 reads as 29.
  EXPECT_EQ(ellipse->boundingRect().right(), 29);
  EXPECT_EQ(ellipse->boundingRect().bottom(), 19);
  const std::optional<QRegion> rounded = OutlineRegion(three, 3, kOutlineRoundRect);
  ASSERT_TRUE(rounded);
  EXPECT_TRUE(rounded->contains(QPoint(15, 0)));
  EXPECT_FALSE(rounded->contains(QPoint(0, 0))) << "a rounded corner";
  EXPECT_FALSE(rounded->contains(QPoint(15, 20)));
}

TEST(PictureStrip, CaptionsFitEachStateBoxAndTellWhetherOneIsCut) {
  // Normal and pressed-on named; the fit shows one unit per 10 pixels of width, -1 for none.
  const RECT boxes[] = {{0, 0, 40, 10}, {0, 0, 20, 10}};
  const auto fit = [](const QRect& box) { return box.width() > 0 ? box.width() / 10 : -1; };
  StateCaptions captions;
  ASSERT_TRUE(captions.Set(0x8100, kFirstLookBit, kLookCount, boxes, 2, fit));
  const struct {
    int state;
    int length;
  } cases[] = {{kLookNormal, 4}, {kLookFocused, -1}, {kLookPressed, -1}, {kLookPressedOn, 2}};
  for (const auto& c : cases) EXPECT_EQ(captions.Length(c.state), c.length) << c.state;
  EXPECT_EQ(captions.Box(kLookPressedOn), QRect(0, 0, 20, 10));
  // Four characters fit the normal box but not the pressed-on one, which holds 2. One box that is
  // too small is enough for a cut.
  EXPECT_TRUE(captions.Cuts(4));

  const RECT wide[] = {{0, 0, 40, 10}, {0, 0, 40, 10}};
  // Setting again replaces the earlier boxes; now both hold 4.
  ASSERT_TRUE(captions.Set(0x8100, kFirstLookBit, kLookCount, wide, 2, fit));
  EXPECT_FALSE(captions.Cuts(4));
}

TEST(PictureStrip, CaptionsWithTooFewBoxesAreAllCleared) {
  const RECT boxes[] = {{0, 0, 40, 10}, {0, 0, 20, 10}};
  const auto fit = [](const QRect& box) { return box.width() / 10; };
  StateCaptions captions;
  // Filled first, so that the checks below show a refused call clearing the old captions and not
  // just failing to add new ones.
  ASSERT_TRUE(captions.Set(0x8100, kFirstLookBit, kLookCount, boxes, 2, fit));
  // 0x8900 names three states for two boxes; the next call names one state for none.
  EXPECT_FALSE(captions.Set(0x8900, kFirstLookBit, kLookCount, boxes, 2, fit));
  EXPECT_FALSE(captions.Set(0x8000, kFirstLookBit, kLookCount, nullptr, 0, fit));
  for (int state = 0; state < kLookCount; ++state) {
    EXPECT_FALSE(captions.Has(state)) << state;
    EXPECT_EQ(captions.Length(state), -1) << state;
  }
  // A mask that names no state needs no boxes.
  EXPECT_TRUE(captions.Set(0x00FF, kFirstLookBit, kLookCount, nullptr, 0, fit));
}

} // namespace
} // namespace widgets
