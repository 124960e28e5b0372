/*
 * Checks the modulation effects at two levels: the codes and delays that the converter produces,
 * and the sound that comes from them. The table test loads a type, applies up to three settings in
 * order and compares chosen registers with exact numbers. The smoothing test compares decoded
 * values with each other instead, since they have to keep a ratio to the LFO rate. The last test
 * renders the same input with two values of one parameter and requires the outputs to differ. A
 * new rig for each case keeps settings from leaking into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/tests/EffectTestKit.h"

namespace synth {
namespace {

using testkit::EffectRig;

// The register image after a type load and a few parameter values: the codes and delays that
// the modulation maps give for telling values.
struct Expect {
  bool delay;  // a delay register, else a coefficient slot
  int index;
  int value;
};
// One row of the table: a type to load, the settings applied on top of it and the registers to
// compare afterwards. In the smoothed delay row, offset 100 puts the first voice at 32768 + 440 +
// 1 = 33209, its partner register one higher, and the next two voices 64 and 128 samples further
// on.
struct MapCase {
  const char* what;
  int unit, type, number;
  // The settings run in array order after the type load. A setting may address another unit than
  // the row's own, as the connection row does with kUnitReturns.
  struct Setting {
    int unit, index, value;
  } settings[3];
  Expect expect[8];
};

// Unused places have to be filled with these two constants. An entry left out would be all zeros,
// which passes the unit >= 0 test below and would be applied as a real setting.
constexpr MapCase::Setting kNoSetting = {-1, 0, 0};
// Index -1 marks the entry as unused; a zeroed entry would instead compare slot 0 with 0.
constexpr Expect kNoExpect = {false, -1, 0};
// Delay offset 100 (10.0 ms) is 440 samples; the modulation types count from register 58 at
// 32768.
const MapCase kMapCases[] = {
    {"smoothed delay: voice delays from one offset", kUnitVariation, 0, 10,
     {{kUnitVariation, 2, 100}, kNoSetting, kNoSetting},
     {{true, 40, 33209}, {true, 41, 33210}, {true, 51, 33273}, {true, 52, 33274},
      {true, 45, 33337}, {true, 46, 33338}, kNoExpect, kNoExpect}},
    {"smoothed delay: depths of both LFOs", kUnitVariation, 0, 10,
     {{kUnitVariation, 1, 127}, kNoSetting, kNoSetting},
     {{false, 117, 128}, {false, 133, 128}, {false, 149, 128}, {false, 118, 16},
      {false, 134, 16}, {false, 150, 16}, kNoExpect, kNoExpect}},
    {"four voices: depths and falling amplitude depths", kUnitVariation, 0, 11,
     {{kUnitVariation, 1, 127}, kNoSetting, kNoSetting},
     {{false, 117, 128}, {false, 165, 128}, {false, 131, 896}, {false, 148, 896},
      {false, 164, 896}, kNoExpect, kNoExpect, kNoExpect}},
    {"two voices, stereo input", kUnitVariation, 0, 12,
     {{kUnitVariation, 14, 1}, {kUnitVariation, 2, 127}, {kUnitVariation, 13, 4}},
     {{false, 170, 0}, {true, 59, 1024}, {true, 45, 1025}, {true, 46, 1026}, {false, 180, 504},
      {false, 185, 504}, {false, 117, 128}, {false, 121, 512}}},
    {"two voices, mono input: 0.7 of the wet level", kUnitVariation, 0, 12,
     {{kUnitVariation, 14, 0}, kNoSetting, kNoSetting},
     {{false, 170, 512}, {true, 59, 0}, {true, 45, 32769}, {true, 46, 32770}, {false, 180, 356},
      {false, 185, 356}, kNoExpect, kNoExpect}},
    {"two voices, mono input with the connection", kUnitVariation, 0, 12,
     {{kUnitReturns, 9, 1}, kNoSetting, kNoSetting},
     {{false, 180, 504}, {false, 185, 504}, kNoExpect, kNoExpect, kNoExpect, kNoExpect,
      kNoExpect, kNoExpect}},
    {"modulation mode 2: trapezoid codes and phases", kUnitVariation, 0, 13,
     {{kUnitVariation, 3, 2}, kNoSetting, kNoSetting},
     {{false, 123, 1023}, {false, 124, 1023}, {false, 122, 832}, {false, 125, 512},
      {false, 113, 1023}, {false, 111, 832}, {false, 110, 0}, {false, 121, 768}}},
    {"modulated delay, mono: 0.7 of the wet value", kUnitVariation, 0, 2,
     {{kUnitVariation, 9, 64}, kNoSetting, kNoSetting},
     {{false, 178, 362}, {false, 184, 362}, {false, 180, 251}, {false, 185, 251}, kNoExpect,
      kNoExpect, kNoExpect, kNoExpect}},
    {"modulated delay, stereo: 0.7 of the dry value", kUnitVariation, 0, 5,
     {{kUnitVariation, 9, 64}, {kUnitVariation, 14, 1}, kNoSetting},
     {{false, 178, 255}, {false, 184, 255}, {false, 180, 237}, {false, 181, 237},
      {false, 187, 237}, {true, 59, 16384}, kNoExpect, kNoExpect}},
    {"LFO rate code of the given bottom rows", kUnitChorus, 1, 0,
     {{kUnitChorus, 0, 2}, kNoSetting, kNoSetting},
     {{false, 9, 16}, kNoExpect, kNoExpect, kNoExpect, kNoExpect, kNoExpect, kNoExpect, kNoExpect}},
    {"LFO rate code of the given top row", kUnitVariation, 0, 2,
     {{kUnitVariation, 0, 127}, kNoSetting, kNoSetting},
     {{false, 119, 886}, kNoExpect, kNoExpect, kNoExpect, kNoExpect, kNoExpect, kNoExpect,
      kNoExpect}},
    {"chorus type 20 takes a stereo input", kUnitChorus, 20, 0,
     {{kUnitChorus, 14, 1}, {kUnitChorus, 3, 100}, kNoSetting},
     {{false, 80, 0}, {true, 22, 4096}, {true, 14, 4537}, {true, 15, 4538}, kNoExpect, kNoExpect,
      kNoExpect, kNoExpect}},
};

TEST(ModulationParamMaps, TellingValuesReachTheRegisterImage) {
  for (const MapCase& c : kMapCases) {
    SCOPED_TRACE(c.what);
    EffectRig rig;
    // The type comes first because it decides which values the settings below may take.
    rig.converter.SetEffectType(c.unit, c.type, c.number);
    for (const MapCase::Setting& s : c.settings) {
      if (s.unit >= 0) {
        // A refused setting ends the test here, since the comparisons below would then look at
        // codes the row does not describe.
        ASSERT_TRUE(rig.converter.SetEffectParameter(s.unit, s.index, s.value));
      }
    }
    for (const Expect& e : c.expect) {
      if (e.index < 0) continue;
      SCOPED_TRACE(testing::Message() << (e.delay ? "register " : "slot ") << e.index);
      // A delay register and a coefficient slot can share a number, so the flag decides which of
      // the two images is read.
      EXPECT_EQ(e.delay ? rig.converter.Delay(e.index) : rig.converter.Code(e.index), e.value);
    }
  }
}

TEST(ModulationParamMaps, SmoothingFollowsTheLfoRate) {
  // The smoother's value is about 2 pi times the LFO's (its corner at twice the LFO
  // frequency); numbers 10 and 11 smooth at unit gain (input = coefficient), 12 at a quarter.
  for (int number : {10, 11, 12}) {
    for (int rate : {10, 80, 127}) {
      SCOPED_TRACE(testing::Message() << "number " << number << " rate " << rate);
      EffectRig rig;
      rig.converter.SetEffectType(kUnitVariation, 0, number);
      ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, 0, rate));
      // Slot 119 holds the LFO rate as an exponent code, so it is decoded before it is compared.
      const double lfo = ExponentCodeValue(rig.converter.Code(119));
      // Two smoothers are checked, each with its coefficient in the named slot and its input gain
      // in the slot after it.
      for (int coefficientSlot : {113, 123}) {
        const double smoothing = ExponentCodeValue(rig.converter.Code(coefficientSlot));
        // The 5 percent part follows the value; the fixed 1/256 keeps the bound from shrinking to
        // almost nothing at slow rates, where the LFO value is small.
        EXPECT_NEAR(smoothing, 2 * M_PI * lfo, 2 * M_PI * lfo * 0.05 + 1.0 / 256);
        const double input = ExponentCodeValue(rig.converter.Code(coefficientSlot + 1));
        EXPECT_NEAR(input, number == 12 ? smoothing / 4 : smoothing, smoothing * 0.05 + 1.0 / 256);
      }
    }
  }
}

// A parameter change that the maps convert changes the rendered response.
std::vector<float> Response(int number, int index, int value) {
  EffectRig rig;
  // With the reverb off, the variation's return cannot reach the output a second time through it.
  rig.converter.SetEffectType(kUnitReverb, 0);
  rig.converter.SetEffectType(kUnitVariation, 0, number);
  // This cannot be an ASSERT, because those return without a value and this function returns a
  // vector.
  EXPECT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, index, value));
  std::vector<float> out;
  for (int b = 0; b < 24; ++b) {
    rig.Block([&](float* mix) {
      for (int i = 0; i < kBlockFrames; ++i) {
        // The phase counts samples across blocks, so the tone has no jump at a block edge. The
        // right channel gets another frequency and level, without which switching between mono and
        // stereo input might go unheard.
        const float tone = static_cast<float>(8000.0 * std::sin((b * kBlockFrames + i) * 0.05));
        mix[kRunVariationLeft + i] = tone;
        mix[kRunVariationRight + i] = static_cast<float>(6000.0 * std::sin((b * kBlockFrames + i) * 0.031));
      }
    });
    // Two block lengths are copied from the left dry run on, which takes in the run that follows
    // it as well.
    out.insert(out.end(), rig.mix + kRunDryLeft, rig.mix + kRunDryLeft + 2 * kBlockFrames);
  }
  return out;
}

TEST(ModulationParamMaps, ParameterChangesChangeTheSound) {
  struct Change {
    const char* what;
    int number, index, from, to;
  };
  // Each row compares two values of one parameter under variation type 0. Mode 0 is compared with
  // both 5 and 1, so two different modes have to be told apart from it.
  const Change changes[] = {
      {"smoothed delay depth", 10, 1, 0, 127},
      {"smoothed delay offset", 10, 2, 0, 127},
      {"smoothed delay LFO rate", 10, 0, 20, 120},
      {"four-voice depth", 11, 1, 10, 127},
      {"two-voice amplitude depth", 12, 1, 0, 127},
      {"two-voice stereo input", 12, 14, 0, 1},
      {"modulation mode", 13, 3, 0, 5},
      {"modulation mode phases", 13, 3, 0, 1},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Both responses start from a new rig and the same input, so the parameter is the only
    // difference between them.
    const std::vector<float> a = Response(c.number, c.index, c.from);
    const std::vector<float> b = Response(c.number, c.index, c.to);
    double difference = 0.0, energy = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_TRUE(std::isfinite(a[i]) && std::isfinite(b[i]));
      difference += (a[i] - b[i]) * static_cast<double>(a[i] - b[i]);
      energy += a[i] * static_cast<double>(a[i]);
    }
    // Without this check a silent first response would lower the next bound to zero, and almost
    // any difference would pass.
    EXPECT_GT(energy, 1.0e6);
    // The difference must hold more than a thousandth of the first response's energy, which is
    // about 3 percent in amplitude and far more than rounding would give.
    EXPECT_GT(difference, energy * 1.0e-3);
  }
}

}  // namespace
}  // namespace synth
