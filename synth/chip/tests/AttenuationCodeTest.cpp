/*
 * Pins the arithmetic of attenuation codes, stepped counters, rate tables and cutoff codes against
 * expected numbers. The functions and tables are called directly, with no chip around them, so a
 * failure points at one conversion.
 */
#include <gtest/gtest.h>

#include "synth/chip/AttenuationCode.h"
#include "synth/chip/ChipRateTables.h"
#include "synth/chip/RenderVoice.h"
#include "synth/chip/VoiceFilter.h"

namespace synth {
namespace {

TEST(AttenuationCode, GainFollowsHalvingsAndMantissa) {
  struct Case {
    int32_t code;
    float gain;
  };
  // The bits from 16 up halve the gain and the low 16 lower it linearly: 0xFFFF gives 65536 /
  // 131071, just above the 0.5 of 0x10000.
  const Case cases[] = {{-1, 1.0f},
                        {0, 131071.0f / 131071.0f},
                        {0xFFFF, 65536.0f / 131071.0f},
                        {0x10000, 0.5f},
                        {0x80000, 131071.0f / (131071.0f * 256.0f)},
                        {0xFFFFF, 0.0f},
                        {0x100000, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_FLOAT_EQ(AttenuationToGain(c.code), c.gain);
  }
}

TEST(AttenuationCode, GainToAttenuationInvertsWithinOneMantissaStep) {
  for (int32_t code : {0, 0x1234, 0x10000, 0x2ABCD, 0x7FFFF, 0x9F000}) {
    SCOPED_TRACE(code);
    const int32_t back = GainToAttenuation(AttenuationToGain(code));
    EXPECT_EQ(back >> 16, code >> 16);
    // The allowed error doubles with each halving, from 2 at code 0 to 1024 at 0x9F000.
    EXPECT_NEAR(back & 0xFFFF, code & 0xFFFF, 1 << ((code >> 16) + 1));
  }
  EXPECT_EQ(GainToAttenuation(0.0f), 0xFFFFF);
  EXPECT_EQ(GainToAttenuation(-1.0f), 0xFFFFF);
}

TEST(AttenuationCode, StepTowardLandsOnTheTarget) {
  int32_t counter = 10;
  EXPECT_FALSE(StepToward(counter, 100, 40));
  EXPECT_EQ(counter, 50);
  EXPECT_TRUE(StepToward(counter, 100, 50));
  EXPECT_EQ(counter, 100);
  EXPECT_TRUE(StepToward(counter, 100, 7));
  // A full step of 70 would pass 90 and reach 30, so the counter has to stop at the target.
  EXPECT_TRUE(StepToward(counter, 90, 70));
  EXPECT_EQ(counter, 90);
}

TEST(ChipRateTables, StepsScaleWithTheRate) {
  ChipRateTables at44, at22, at96;
  at44.SetRate(44100);
  at22.SetRate(22050);
  at96.SetRate(96000);
  EXPECT_EQ(at44.attack[0], static_cast<int32_t>(67108864.0 / 867329.0));
  EXPECT_EQ(at44.decay[8], static_cast<int32_t>(134217728.0 / 4193280.0));
  EXPECT_EQ(at44.release[127], static_cast<int32_t>(134217728.0 / 95.0));
  EXPECT_NEAR(at22.decay[100], 2 * at44.decay[100], 1);
  EXPECT_EQ(at44.cutoffOffset, 0);
  EXPECT_EQ(at22.cutoffOffset, 256);
  // An octave of rate is worth 256, and 256 * log2(44100 / 96000) is -287.3.
  EXPECT_EQ(at96.cutoffOffset, -287);
}

TEST(CutoffToCoefficient, CodeSpansTheCoefficientRange) {
  EXPECT_FLOAT_EQ(CutoffToCoefficient(0), 65536.0f / (16777216.0f * 255.0f));
  EXPECT_FLOAT_EQ(CutoffToCoefficient(-5), CutoffToCoefficient(0));
  // 0xF shifts 2^24 down to 512, and the low 16 bits add to 0x10000, giving 0x1C000.
  EXPECT_FLOAT_EQ(CutoffToCoefficient(0xFC000), 0x1C000 / (512.0f * 255.0f));
}

}  // namespace
}  // namespace synth
