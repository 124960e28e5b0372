// The looks of a picture button: strip layout by state mask, the look the flags select and the
// stand-in for a look a layer leaves out.
#include "plugins/mixer/ui/controls/StateStrip.h"

#include <gtest/gtest.h>

namespace mixerui {
namespace {

TEST(StateStripTest, SevenLooksOf126RowsAre18RowsEachAndPressedOffShowsPressedOn) {
  const std::optional<StripLayout> layout = LayoutStrip(0xFD00, 126);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->stateHeight, 18);
  const std::array<int, kStateCount> offsets{0, 18, 36, 54, 72, 90, -1, 108};
  EXPECT_EQ(layout->offsets, offsets);
  EXPECT_EQ(SubstituteState(kPressedOff, PresenceFromMask(0xFD00)), kPressedOn);
}

TEST(StateStripTest, MaskWithoutLooksGivesNoLayout) { EXPECT_FALSE(LayoutStrip(0x00FF, 126)); }

TEST(StateStripTest, SubstitutesOfAThreeLookStrip) {
  // 0x8900: normal-off, disabled-off and pressed-on only.
  const StatePresence present = PresenceFromMask(0x8900);
  const struct {
    int state;
    int shown;
  } cases[] = {
      {kNormalOff, kNormalOff},   {kFocusedOff, kNormalOff},  {kNormalOn, kNormalOff},
      {kFocusedOn, kNormalOff},   {kDisabledOff, kDisabledOff}, {kDisabledOn, kDisabledOff},
      {kPressedOff, kPressedOn},  {kPressedOn, kPressedOn},
  };
  for (const auto& c : cases) EXPECT_EQ(SubstituteState(c.state, present), c.shown) << "state " << c.state;
}

TEST(StateStripTest, FlagsSelectTheLook) {
  const struct {
    DWORD flags;
    bool inverted;
    int state;
  } cases[] = {
      {0, false, kNormalOff},
      {kFlagValue, false, kNormalOn},
      {kFlagValue, true, kNormalOff},  // inverted: value 1 shows the off looks
      {0, true, kNormalOn},
      {kFlagFocused | kFlagValue, false, kFocusedOn},
      {kFlagFocused | kFlagPressed, false, kPressedOff},
      {kFlagDisabled | kFlagPressed | kFlagValue, false, kDisabledOn},
      {kFlagDisabled | kFlagValue, true, kDisabledOn},  // disabled looks follow the value itself
  };
  for (const auto& c : cases)
    EXPECT_EQ(CurrentState(c.flags, c.inverted), c.state) << "flags " << c.flags << " inverted " << c.inverted;
}

} // namespace
} // namespace mixerui
