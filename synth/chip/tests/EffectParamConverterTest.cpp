/*
 * Checks how parameter values become register codes and delays, and how filter designs become
 * 10-bit codes. The converter tests set a type first and then parameters, because the type decides
 * which values are accepted. Results are read back from the converter's own image or from the
 * parameters of the DSP it writes to. The filter tests call the designer directly and need no rig.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "synth/chip/FilterDesigner.h"
#include "synth/chip/tests/EffectTestKit.h"

namespace synth {
namespace {

using testkit::EffectRig;

TEST(EffectParamConverter, ChecksValuesAgainstTheTypesRangeSet) {
  EffectRig rig;
  struct Case {
    int unit, type, number, index, value;
    bool accepted;
  };
  // The same index has other limits under another type: chorus index 14 takes 1 under type 1 and
  // refuses it under type 7.
  const Case cases[] = {
      {kUnitReverb, 1, 0, 0, 69, true},   {kUnitReverb, 1, 0, 0, 70, false},
      {kUnitReverb, 1, 0, 5, 10, false},  {kUnitReverb, 9, 0, 5, 37, true},
      {kUnitReverb, 1, 0, 16, 0, false},  {kUnitChorus, 9, 0, 0, 10, false},
      {kUnitChorus, 11, 0, 3, 10, false}, {kUnitChorus, 1, 0, 14, 1, true},
      {kUnitChorus, 7, 0, 14, 1, false},  {kUnitChorus, 7, 0, 13, 124, true},
      {kUnitVariation, 0, 0, 0, 1, false}, {kUnitVariation, 0, 14, 0, 7200, true},
      {kUnitVariation, 0, 16, 0, 3601, false}, {kUnitVariation, 5, 1, 0, 1, false},
      {kUnitReturns, 0, 0, 9, 1, true},   {kUnitReturns, 0, 0, 9, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << "/" << c.type << "/" << c.number << " [" << c.index
                                    << "]=" << c.value);
    if (c.unit != kUnitReturns) rig.converter.SetEffectType(c.unit, c.type, c.number);
    EXPECT_EQ(rig.converter.SetEffectParameter(c.unit, c.index, c.value), c.accepted);
  }
  // A unit number of 4 is refused rather than used as an index.
  EXPECT_FALSE(rig.converter.SetEffectParameter(4, 0, 0));
}

TEST(EffectParamConverter, RateChangeKeepsValuesAndRescalesDelays) {
  EffectRig rig;
  rig.converter.SetEffectType(kUnitChorus, 1);
  rig.converter.SetEffectParameter(kUnitChorus, 3, 100);
  // Subtracting register 27 removes the start position from register 9 and leaves the delay
  // length, which is what scales with the rate.
  const int at44 = rig.converter.Delay(9) - rig.converter.Delay(27);
  rig.converter.SetConverterRate(22050);
  EXPECT_EQ(rig.converter.Parameter(kUnitChorus, 3), 100);
  const int at22 = rig.converter.Delay(9) - rig.converter.Delay(27);
  EXPECT_NEAR(at22, at44 / 2, 1);
}

TEST(EffectParamConverter, FastestLfoRunsAtAbout40HzAtEveryRate) {
  for (int rate : {11025, 22050, 44100, 48000, 96000}) {
    SCOPED_TRACE(rate);
    EffectRig rig;
    rig.converter.SetConverterRate(rate);
    rig.converter.SetEffectType(kUnitChorus, 1);
    ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitChorus, 0, 127));
    // The 23-bit phase advances by the increment once every four samples.
    const double hz = rate * (rig.dsp.Params().ri[9] / 4.0) / 8388608.0;
    // At 44100 Hz, 39.7 Hz needs an increment of about 30207 every four samples; at 22050 Hz it
    // needs twice that.
    EXPECT_NEAR(hz, 39.7, 0.2);
  }
}

TEST(EffectParamConverter, ConnectionMakesTheVariationFullyWet) {
  EffectRig rig;
  rig.converter.SetEffectType(kUnitVariation, 0, 2);
  rig.converter.SetEffectParameter(kUnitVariation, 9, 10);
  const uint16_t dryBefore = rig.converter.Code(178);
  ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitReturns, 9, 1));
  EXPECT_NE(rig.converter.Code(178), dryBefore);
  EXPECT_LT(rig.converter.Code(178), 4);  // the dry path closes
  // The connection outlives the type change: the newly loaded type also reports a wet value of
  // 127.
  rig.converter.SetEffectType(kUnitVariation, 0, 3);
  EXPECT_EQ(rig.converter.Parameter(kUnitVariation, 9), 127);
}

TEST(EffectParamConverter, MuteWritesZeroAttackAndUnmuteTheDecayComplement) {
  EffectRig rig;
  rig.converter.MuteEffectReturn(255, true);
  for (int slot : {11, 87, 188}) EXPECT_EQ(rig.converter.Code(slot), 0);
  // The code and the DSP coefficient are checked separately, so a mute that stays in the
  // converter's image fails here.
  for (int slot : {11, 87, 188}) EXPECT_EQ(rig.dsp.Params().c[slot], 0.0f);
  rig.converter.MuteEffectReturn(255, false);
  // 8 / 512 is 0.015625, which is 1 minus a decay of 0.984375.
  for (int slot : {11, 87, 188}) EXPECT_EQ(rig.converter.Code(slot), 8);
  EXPECT_GT(rig.dsp.Params().c[87], 0.0f);
}

TEST(FilterDesigner, HighPassAtZeroDecibelsHasOppositeNumerators) {
  for (float u : {0.001f, 0.05f, 0.4f, 2.0f}) {
    const FilterCodes f = DesignFilter(1, 1, u, 64, 10);
    ASSERT_EQ(f.count, 3);
    // Codes are 10-bit two's complement, so opposite numerators add up to 0 or 1024, as 100 and
    // 924 do. The mask accepts both sums.
    EXPECT_EQ((f.code[0] + f.code[1]) & 0x3FF, 0);
  }
}

TEST(FilterDesigner, BalancedRoundingKeepsTheLowPassGainAtDc) {
  // A first-order low-pass passes DC at unit gain: (b0 + b1) / (1 - a1) with b codes / 128 and
  // a1 / 512.
  for (float u : {0.01f, 0.07f, 0.3f, 0.9f}) {
    const FilterCodes f = DesignFilter(1, 0, u, 64, 10);
    const double k = u;
    const double exact = 2 * 128 * k / (k + 1);
    // At u = 0.3 each numerator is 29.54. Rounding both up gives 60, which is 0.92 from the exact
    // 59.08 and fails; the pair has to add up to 59.
    const int sum = f.code[0] + f.code[1];
    EXPECT_LE(std::fabs(sum - exact), 0.5 + 1e-9);
  }
}

TEST(FilterDesigner, PeakingSectionHasMirroredDenominator) {
  const FilterCodes f = DesignFilter(2, 10, 0.2f, 70, 10);
  ASSERT_EQ(f.count, 5);
  // Codes above 512 are negative, so 1000 reads as -24, while 512 itself stays positive.
  const int b1 = f.code[1] > 512 ? f.code[1] - 1024 : f.code[1];
  const int a1 = f.code[3] > 512 ? f.code[3] - 1024 : f.code[3];
  EXPECT_EQ(a1, -b1);
}

}  // namespace
}  // namespace synth
