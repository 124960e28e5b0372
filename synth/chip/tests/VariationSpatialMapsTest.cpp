#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/chip/EffectConverterData.h"
#include "synth/chip/FilterDesigner.h"
#include "synth/chip/tests/EffectTestKit.h"

namespace synth {
namespace {

using testkit::EffectRig;

struct VariationSpatialMapsSetting {
  int index, value;
};

// A rig with variation `group`/`number` loaded and `settings` applied.
void Load(EffectRig& rig, int group, int number, std::initializer_list<VariationSpatialMapsSetting> settings) {
  rig.converter.SetEffectType(kUnitVariation, group, number);
  for (const VariationSpatialMapsSetting& s : settings) {
    ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, s.index, s.value))
        << "index " << s.index << " value " << s.value;
  }
}

// The final left run of 24 blocks of a 441 Hz tone (half of full scale) into both variation
// sends.
std::vector<float> VariationSpatialMapsResponse(EffectRig& rig) {
  std::vector<float> out;
  for (int b = 0; b < 24; ++b) {
    rig.Block([b](float* mix) {
      for (int i = 0; i < kBlockFrames; ++i) {
        const double t = b * kBlockFrames + i;
        const float x = static_cast<float>(16000.0 * std::sin(2.0 * M_PI * t / 100.0));
        mix[kRunVariationLeft + i] = mix[kRunVariationRight + i] = x;
      }
    });
    out.insert(out.end(), rig.mix + kRunDryLeft, rig.mix + kRunDryLeft + kBlockFrames);
  }
  return out;
}

// The mean absolute difference of two responses relative to the first one's mean magnitude.
double Difference(const std::vector<float>& a, const std::vector<float>& b) {
  double diff = 0.0;
  double size = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    diff += std::fabs(a[i] - b[i]);
    size += std::fabs(a[i]);
  }
  return diff / size;
}

int Signed(int code) { return code > 512 ? code - 1024 : code; }

FilterCodes Designed(int order, int kind, double hz, int gain, int resonance = 10) {
  return DesignFilter(order, kind, static_cast<float>(std::tan(M_PI * hz / 44100.0)), gain,
                      resonance);
}

void ExpectSection(const EffectRig& rig, const FilterCodes& f, std::initializer_list<int> slots) {
  int k = 0;
  for (int slot : slots) EXPECT_EQ(rig.converter.Code(slot), f.code[k++]) << "slot " << slot;
}

TEST(PhaseShifterMap, StageCountSwitchesTheSectionsBeyondFour) {
  struct Case {
    int number, value, sections;
  };
  const Case cases[] = {{1, 6, 6}, {1, 9, 9}, {1, 10, 10}, {2, 3, 6}, {2, 5, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "number " << c.number << " value " << c.value);
    EffectRig rig;
    Load(rig, 1, c.number, {{10, c.value}});
    for (int j = 0; j < 6; ++j) {
      EXPECT_EQ(rig.converter.Code(123 + j), 4 + j < c.sections ? 512 : 0) << "slot " << 123 + j;
    }
  }
  EffectRig few, many;
  Load(few, 1, 1, {{10, 7}});
  Load(many, 1, 1, {{10, 10}});
  EXPECT_GT(Difference(VariationSpatialMapsResponse(few), VariationSpatialMapsResponse(many)), 0.05);
}

TEST(PhaseShifterMap, SweepStaysWithinTheChainsRange) {
  // Centre and depth in octaves: centre = value 130 * 8, swing at the triangle's top = value
  // 131 * 2^-19 * 2^22; the full depth reaches the top of the chain's range (8 octaves, where
  // the all-pass coefficient reaches 0) from any centre.
  for (int centre : {0, 40, 64, 100, 127}) {
    SCOPED_TRACE(centre);
    EffectRig rig;
    Load(rig, 1, 2, {{1, 127}, {2, centre}});
    const float* c = rig.dsp.Params().c;
    EXPECT_FLOAT_EQ(c[130], c[157]);
    EXPECT_FLOAT_EQ(c[131], c[158]);
    EXPECT_NEAR(c[130] + c[131] * 4194304.0, 8.0, 1.0 / 64);
  }
  EffectRig still, swept;
  Load(still, 1, 1, {{0, 127}, {1, 0}});
  Load(swept, 1, 1, {{0, 127}, {1, 127}});
  EXPECT_GT(Difference(VariationSpatialMapsResponse(still), VariationSpatialMapsResponse(swept)), 0.05);
}

TEST(ReflectionMap, PatternSetsTapsAndSignedGains) {
  EffectRig rig;
  // Pattern 0, room byte 10 (value 64), no initial delay: the first tap (register 59) lies
  // D'(98 hundredths) = 43 samples behind the tap line's write (register 45).
  Load(rig, 2, 1, {{0, 0}, {1, 64}, {3, 0}, {10, 5}});
  const int base = rig.converter.Delay(45);
  EXPECT_EQ(rig.converter.Delay(59), base + 43);
  EXPECT_EQ(rig.converter.Code(186), kGainPairs[2 * 146]);
  // The third tap (register 58, gain slot 185) is inverted.
  EXPECT_EQ(Signed(rig.converter.Code(185)), -kGainPairs[2 * 138]);
  // A larger room moves the taps out, the reflection level moves the gains along the table.
  ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, 1, 127));
  EXPECT_EQ(rig.converter.Delay(59), base + 100 * 43 / 10);
  ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, 10, 10));
  EXPECT_EQ(rig.converter.Code(186), kGainPairs[2 * (146 + 40)]);
  // Number 4 adds 8 to the pattern: pattern 8 starts with a quiet, upright tap.
  Load(rig, 2, 4, {{0, 0}, {10, 5}});
  EXPECT_EQ(rig.converter.Code(186), kGainPairs[2 * 45]);
}

TEST(ReflectionMap, TapsBeyondTheRangeStopAtTheLimitSilenced) {
  EffectRig rig;
  // Pattern 5 in the largest room with the longest initial delay: the last taps overflow.
  Load(rig, 2, 2, {{0, 5}, {1, 127}, {3, 127}});
  EXPECT_EQ(rig.converter.Delay(37), 32767);
  EXPECT_EQ(rig.converter.Code(153), 0);
  EXPECT_LT(rig.converter.Delay(59), 32767);
  EXPECT_NE(rig.converter.Code(186), 0);
}

TEST(ReflectionMap, DiffusionAndDensitySetFeedbackTapsAndAllPassGains) {
  EffectRig rig;
  Load(rig, 2, 1, {{2, 10}, {11, 0}});
  EXPECT_EQ(rig.converter.Delay(60), rig.converter.Delay(62) + (90 * 18063 >> 12));
  EXPECT_GT(rig.converter.Delay(51), rig.converter.Delay(61));
  for (int slot : {123, 124, 126, 127, 136, 140}) EXPECT_EQ(rig.converter.Code(slot), 0);
  EXPECT_EQ(rig.converter.Code(139), 512);
  ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, 11, 3));
  EXPECT_EQ(rig.converter.Code(123), 358);
  EXPECT_EQ(Signed(rig.converter.Code(124)), -358);
  EXPECT_EQ(rig.converter.Code(139), 512 - 358 * 358 / 512);
}

TEST(ReflectionMap, SmallestRoomShrinksTheTapTimesTenfold) {
  EffectRig rig;
  // Pattern 3's first tap: D'(77 hundredths) = 33 samples, in the smallest room (byte 1) 3.
  // (The forms test runs this layout, whose four-sample steps must fall back to single
  // samples: the tap is read 3 samples after the tap line's write.)
  Load(rig, 2, 1, {{0, 3}, {1, 0}, {3, 0}});
  EXPECT_EQ(rig.converter.Delay(59), rig.converter.Delay(45) + 3);
}

TEST(Group2TypeLoad, SetsTheInputMixAndTheDistortionsInputBand) {
  EffectRig rig;
  Load(rig, 2, 5, {});
  EXPECT_EQ(rig.converter.Code(109), 256);
  EXPECT_EQ(rig.converter.Code(110), 256);
  ExpectSection(rig, Designed(1, 1, 20, 70), {112, 111, 113});
  ExpectSection(rig, Designed(1, 0, 10000, 70), {115, 114, 116});
  Load(rig, 2, 6, {});
  ExpectSection(rig, Designed(1, 1, 50, 70), {112, 111, 113});
  ExpectSection(rig, Designed(1, 0, 3200, 70), {115, 114, 116});
  ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitReturns, 9, 1));
  Load(rig, 2, 1, {});
  EXPECT_EQ(rig.converter.Code(109), 512);
  EXPECT_EQ(rig.converter.Code(110), 512);
}

TEST(AmplifierMap, TypeSelectsTheFilterDesignsAndTheLowPassGain) {
  EffectRig rig;
  Load(rig, 2, 7, {{1, 0}, {2, 50}});
  ExpectSection(rig, Designed(1, 0, 6300, 70), {163, 162, 164});
  ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, 1, 1));
  ExpectSection(rig, Designed(1, 0, 6300, 62), {163, 162, 164});
  ExpectSection(rig, Designed(1, 1, 80, 70), {112, 111, 113});
  ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, 1, 3));
  ExpectSection(rig, Designed(1, 0, 6300, 69), {163, 162, 164});
  // The output level is index 3 for this type.
  const uint16_t level = rig.converter.Code(161);
  ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, 3, 20));
  EXPECT_LT(rig.converter.Code(161), level);
}

TEST(FilterChainMap, ShelvesSplitTheirGainOverTwoSections) {
  struct Case {
    int gain, first, second;
  };
  // (g - 64) / 2 truncates toward zero: the first section takes the smaller half.
  const Case cases[] = {{75, 69, 70}, {52, 58, 58}, {63, 64, 63}, {64, 64, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    EffectRig rig;
    Load(rig, 2, 8, {{0, c.gain}, {5, 20}, {4, c.gain}, {6, 50}});
    ExpectSection(rig, Designed(1, 2, 200, c.first), {112, 111, 113});
    ExpectSection(rig, Designed(1, 2, 200, c.second), {115, 114, 116});
    ExpectSection(rig, Designed(1, 3, 6300, c.first), {163, 162, 164});
    ExpectSection(rig, Designed(1, 3, 6300, c.second), {171, 170, 172});
  }
}

TEST(DistortionMap, DriveAndEdgeShapeTheResponse) {
  EffectRig clean, driven, edged;
  Load(clean, 2, 5, {{0, 0}});
  Load(driven, 2, 5, {{0, 127}, {10, 0}});
  Load(edged, 2, 5, {{0, 127}, {10, 127}});
  // Stage gains stay within 1 to 2 and the normaliser within 10 bits for every edge.
  EXPECT_EQ(edged.converter.Code(135), 128);
  EXPECT_LE(edged.converter.Code(125), 512);
  EXPECT_EQ(driven.converter.Code(135), 255);
  const std::vector<float> a = VariationSpatialMapsResponse(clean), b = VariationSpatialMapsResponse(driven), c = VariationSpatialMapsResponse(edged);
  EXPECT_GT(Difference(a, b), 0.05);
  EXPECT_GT(Difference(b, c), 0.05);
}

}  // namespace
}  // namespace synth
