/*
 * Checks the step from one-based keys to zero-based programs, and the bounds on both sides of the
 * table.
 */
#include "shared/midi/CGmVoiceNames.h"

#include <gtest/gtest.h>

namespace midi {
namespace {

TEST(CGmVoiceNames, NamesFollowTheProgramNumbers) {
  const CGmVoiceNames names;
  EXPECT_EQ(names.GetName(0), "GrandPno");
  EXPECT_EQ(names.GetName(127), "Gunshot");
  EXPECT_EQ(names.GetName(59), "Mute Trump");
  EXPECT_EQ(names.GetName(-1), "");
  EXPECT_EQ(names.GetName(128), "");
  for (std::int32_t program = 0; program < 128; ++program)
    EXPECT_LE(names.GetName(program).size(), 10u) << program;
}

TEST(CGmVoiceNames, SetNameIgnoresKeysOutsideTheTable) {
  CGmVoiceNames names;
  // Keys 0 and 129 lie just outside the range; 128 is the last valid key and lands on program 127.
  names.SetName(0, "nothing");
  names.SetName(129, "nothing");
  names.SetName(128, "Shot");
  EXPECT_EQ(names.GetName(127), "Shot");
  EXPECT_EQ(names.GetName(0), "GrandPno");
}

} // namespace
} // namespace midi
