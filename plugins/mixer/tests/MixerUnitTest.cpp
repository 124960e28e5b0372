// Units: value clamping, sends and their pair rules, BUS assignment of linked pairs, output
// parity, mute and solo, meter segments, names and collected settings.
#include "plugins/mixer/tests/MixerFixture.h"

#include <gtest/gtest.h>

using namespace mixer;
using mixertest::MixerRig;

// SetPan limits the value to 1..127, and the bus holds the stored value less one. Setting 0 stores
// 1 and gives the bus 0; setting 200 stores 127 and gives the bus 126; the middle value 64 becomes
// 63.
TEST(CMixerUnit, PanIsClampedToTheUserRange) {
  MixerRig rig;
  CMixerUnit* ch = rig.mixer.FindUnit(kUnitCh, 0);
  struct Case { int set, stored, bus; } cases[] = {{0, 1, 0}, {200, 127, 126}, {64, 64, 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    ch->SetPan(c.set);
    EXPECT_EQ(ch->GetPan(), c.stored);
    DWORD bus = 0;
    ASSERT_EQ(ch->Bus()->GetPan2(&bus), S_OK);
    EXPECT_EQ(static_cast<int>(bus), c.bus);
  }
}

TEST(CMixerUnit, EffectReturnsSendOnlyToLaterReturns) {
  MixerRig rig;
  CMixerUnit* eff2 = rig.mixer.FindUnit(kUnitEff, 2);
  for (int target = 0; target < 4; ++target) {
    SCOPED_TRACE(target);
    // The call is made for each of the four returns, the unit itself included. For EFF index 2
    // only index 3 may keep the switch; 0, 1 and 2 must still read 0 after being switched on.
    eff2->SetSendOn(kUnitEff, target, true);
    EXPECT_EQ(eff2->GetSendOn(kUnitEff, target), target == 3 ? 1 : 0);
  }
}

TEST(CMixerUnit, SendToALinkedAuxPairReachesBothSides) {
  MixerRig rig;
  ASSERT_EQ(rig.mixer.SetLink(kUnitAux, 0, true), 1);
  CMixerUnit* ch = rig.mixer.FindUnit(kUnitCh, 0);
  ch->SetSendLevel(kUnitAux, 1, 90);
  EXPECT_EQ(ch->GetSendLevel(kUnitAux, 1), 90);
  EXPECT_EQ(ch->GetSendLevel(kUnitAux, 0), 90);
  EXPECT_EQ(ch->GetSendLevel(kUnitAux, 2), 0) << "another pair keeps its level";
}

TEST(CMixerUnit, AssignmentToTheRightBusOfALinkedPairSendsToThePair) {
  MixerRig rig;
  ASSERT_EQ(rig.mixer.SetLink(kUnitBus, 2, true), 1);
  CMixerUnit* ch = rig.mixer.FindUnit(kUnitCh, 0);
  // Only the right bus, index 3, is assigned. The send to index 2 must come from the link, so both
  // sides are read from the engine bus, with 0 as the second argument for the left side and 1 for
  // the right.
  ch->SetBusAssign(3, true);
  BOOL left = FALSE, right = FALSE;
  EXPECT_EQ(ch->Bus()->GetSendState(rig.mixer.FindUnit(kUnitBus, 2)->Bus(), 0, &left), S_OK);
  EXPECT_EQ(ch->Bus()->GetSendState(rig.mixer.FindUnit(kUnitBus, 3)->Bus(), 1, &right), S_OK);
  EXPECT_TRUE(left && right);
  EXPECT_EQ(ch->GetBusAssign(3), 1);
}

TEST(CMixerUnit, LinkedPairOutputsFollowTheSideParity) {
  MixerRig rig;
  ASSERT_EQ(rig.mixer.SetLink(kUnitCh, 0, true), 1);
  CMixerUnit* left = rig.mixer.FindUnit(kUnitCh, 0);
  CMixerUnit* right = rig.mixer.FindUnit(kUnitCh, 1);
  // The left unit is given the odd output 3, which belongs to the right side. The pair settles on
  // 2 and 3: even for the left, odd for the right.
  left->SetOutput(3);
  EXPECT_EQ(left->GetOutput(), 2);
  EXPECT_EQ(right->GetOutput(), 3);
}

TEST(CMixerUnit, SoloDecidesWhichChannelsSound) {
  MixerRig rig;
  auto enabled = [&](int index) {
    BOOL on = FALSE;
    rig.mixer.FindUnit(kUnitCh, index)->Bus()->GetEnabled(&on);
    return on != 0;
  };
  CMixerUnit* ch0 = rig.mixer.FindUnit(kUnitCh, 0);
  CMixerUnit* ch2 = rig.mixer.FindUnit(kUnitCh, 2);
  ch0->SetMute(true, false);
  ch0->SetSolo(true, false);
  EXPECT_TRUE(enabled(0)) << "a muted and soloed unit sounds";
  EXPECT_FALSE(enabled(4));
  // CH 2 is soloed before CH 0 lets go, so a solo stays active throughout. CH 0 then loses its own
  // solo and falls silent, while CH 2 goes on sounding.
  ch2->SetSolo(true, false);
  ch0->SetSolo(false, false);
  EXPECT_FALSE(enabled(0));
  EXPECT_TRUE(enabled(2));
  ch2->SetSolo(false, false);
  EXPECT_TRUE(enabled(4)) << "the last unsolo makes every unmuted unit audible";
  EXPECT_FALSE(enabled(0)) << "still muted";
}

TEST(CMixerUnit, MeterSegmentsFollowTheDecibelTable) {
  // The peaks are linear, with 1.0 as 0 dB: 0.5 is about -6 dB, 0.1 is -20 dB and 0.001 is -60 dB.
  // A peak at -80 dB reads 0 like silence, and anything above full scale, such as 1.5, gets
  // segment 32, one past the 31 of a full signal.
  struct Case { float peak; int segment; } cases[] = {
      {0.0f, 0}, {1.0f, 31}, {0.5f, 25}, {0.0001f, 0}, {1.5f, 32}, {0.1f, 14}, {0.001f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peak);
    EXPECT_EQ(CMixerUnit::MeterSegment(c.peak), c.segment);
  }
}

TEST(CMixerUnit, NamesAndCollectedSettingsFollowTheKind) {
  MixerRig rig;
  // Names count from 1 while FindUnit counts from 0, so index 1 is "EFF2". The master's name has
  // no number.
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 0)->GetStorageName(), "CH1");
  EXPECT_EQ(rig.mixer.FindUnit(kUnitEff, 1)->GetDisplayName(), "EFF2");
  EXPECT_EQ(rig.mixer.FindUnit(kUnitMaster, 0)->GetStorageName(), "MASTER");

  UnitSettings aux;
  rig.mixer.FindUnit(kUnitAux, 0)->Collect(aux);
  EXPECT_EQ(aux.pan, 0);
  EXPECT_EQ(aux.effSends[0], SendSettings{});
  EXPECT_EQ(aux.inserts[0].effectIndex, 0) << "an AUX record leaves its inserts zero";
  EXPECT_EQ(aux.fader, 101);
  EXPECT_STREQ(aux.name.data(), "AUX");

  UnitSettings ch;
  // A channel fills in what the AUX record above leaves at zero: its pan is 64, and its first
  // effect send differs from a default SendSettings.
  rig.mixer.FindUnit(kUnitCh, 0)->Collect(ch);
  EXPECT_EQ(ch.masterAssign, 1);
  EXPECT_EQ(ch.pan, 64);
  EXPECT_EQ(ch.inserts[0].effectIndex, -1) << "an empty slot is written as type -1";
  EXPECT_EQ(ch.effSends[0], (SendSettings{1, 0, 0}));
}
