/*
 * Drives the engine with short messages and checks which part reacts and what it stores. The low
 * four bits of the status byte carry the channel, so 90h and B0h reach part 1, while B9h and C9h
 * reach the drum part, index 0. A selected parameter and the system mode stay in force between
 * messages, so the order inside a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include "synth/engine/tests/EngineTestKit.h"

namespace synth::testing {
namespace {

TEST(MessageDispatch, PortSelectServesOnlyMultiplesOf16) {
  const struct {
    int data;
    bool served;
  } rows[] = {{2, false}, {0, true}, {127, true}, {17, true}, {1, true}, {3, false}};
  for (const auto& row : rows) {
    // A new engine per row: a note left sounding by a served row would make the last one, F5 3,
    // look served too.
    EngineKit kit;
    kit.Short(0xF5, row.data);
    kit.Short(0x90, 60, 100);
    EXPECT_EQ(!kit.Sounding(1).empty(), row.served) << "F5 " << row.data;
  }
}

TEST(MessageDispatch, TwoPartsOnOneChannelBothPlay) {
  EngineKit kit;
  kit.Param(0x08, 0x01, 0x04, {0x00});  // part 2 receives channel 1
  kit.Short(0x90, 60, 100);
  EXPECT_EQ(kit.Sounding(1).size(), 1u);
  EXPECT_EQ(kit.Sounding(2).size(), 1u);
  EXPECT_LT(kit.Sounding(1)[0], 128);
}

TEST(MessageDispatch, ControllerEdgeCases) {
  EngineKit kit;
  kit.Short(0xB0, 10, 0);
  EXPECT_EQ(kit.engine.Part(1).image[pp::kPan], 1);
  kit.Short(0xB0, 1, 90);
  kit.Short(0xB0, 121, 5);  // reset all controllers only with value 0
  EXPECT_EQ(kit.engine.Part(1).modulation, 90);
  kit.Short(0xB0, 121, 0);
  EXPECT_EQ(kit.engine.Part(1).modulation, 0);
  kit.Short(0x90, 60, 100);
  kit.Short(0xB0, 123, 1);  // all notes off only with value 0
  EXPECT_EQ(kit.engine.Part(1).heldCount, 1);
  kit.Short(0xB0, 126, 17);
  EXPECT_FALSE(kit.engine.Part(1).Mono());
  kit.Short(0xB0, 126, 16);
  EXPECT_TRUE(kit.engine.Part(1).Mono());
  // Key pressure is ignored for keys 35 and 98 and stored for 36, so the accepted range begins at
  // 36.
  kit.Short(0xA0, 35, 100);
  kit.Short(0xA0, 98, 100);
  kit.Short(0xA0, 36, 100);
  EXPECT_EQ(kit.engine.Part(1).keyPressure[35], 0);
  EXPECT_EQ(kit.engine.Part(1).keyPressure[98], 0);
  EXPECT_EQ(kit.engine.Part(1).keyPressure[36], 100);
}

TEST(MessageDispatch, RegisteredAndNullParameters) {
  EngineKit kit;
  kit.Short(0xB0, 101, 0);
  kit.Short(0xB0, 100, 0);
  kit.Short(0xB0, 6, 30);
  EXPECT_EQ(kit.engine.Part(1).bendRange, 24);
  kit.Short(0xB0, 96, 0);  // data increment: 25 is clamped to 24 again
  EXPECT_EQ(kit.engine.Part(1).bendRange, 24);
  // Controller 101 still holds the 0 sent above, so this message alone selects parameter 0/2.
  kit.Short(0xB0, 100, 2);  // coarse tune
  kit.Short(0xB0, 6, 90);
  EXPECT_EQ(kit.engine.Part(1).coarseTune, 24);
  kit.Short(0xB0, 101, 127);
  kit.Short(0xB0, 100, 127);  // null
  kit.Short(0xB0, 6, 50);
  EXPECT_EQ(kit.engine.Part(1).coarseTune, 24);
  EngineKit nrpn;
  nrpn.Short(0xB0, 99, 127);
  nrpn.Short(0xB0, 98, 127);
  // A copy, to compare with after a data entry that must change nothing while the null parameter
  // is selected.
  const auto before = nrpn.engine.Part(1).image;
  nrpn.Short(0xB0, 6, 10);
  EXPECT_EQ(nrpn.engine.Part(1).image, before);
  nrpn.Short(0xB0, 99, 1);
  nrpn.Short(0xB0, 98, 32);  // cutoff
  nrpn.Short(0xB0, 6, 10);
  EXPECT_EQ(nrpn.engine.Part(1).image[pp::kCutoff], 10);
}

TEST(MessageDispatch, DrumChannelProgramChangeNeedsADrumBankOrLevel2) {
  EngineKit kit;
  kit.Short(0xB9, 0, 0);
  kit.Short(0xC9, 5);
  EXPECT_EQ(kit.engine.Part(0).program, 0);  // refused in the native mode
  kit.SysEx({0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7});
  EXPECT_EQ(kit.engine.StandardLevel(), 2);
  // The same two messages as above, now accepted because the level is 2.
  kit.Short(0xB9, 0, 0);
  kit.Short(0xC9, 5);
  EXPECT_EQ(kit.engine.Part(0).program, 5);
}

}  // namespace
}  // namespace synth::testing
