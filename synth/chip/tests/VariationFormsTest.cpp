#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "synth/chip/tests/EffectTestKit.h"

namespace synth {
namespace {

// The plain and vector forms of the phase shifter, the early reflections, the distortion and
// the filter chain agree within one unit of the 16-bit scale, on an impulse and on loud noise,
// with settings at the edges of their ranges.
struct Setting {
  int index, value;
};
struct FormsCase {
  const char* name;
  int group, number;
  std::vector<Setting> settings;
  int rate = 44100;
};

const FormsCase kVariationFormsCases[] = {
    {"phase shifter, defaults", 1, 1, {}},
    {"phase shifter, deep fast sweep, ten sections, feedback", 1, 1,
     {{0, 127}, {1, 127}, {2, 0}, {3, 127}, {10, 10}}},
    {"phase shifter, high centre, negative feedback, offset", 1, 2,
     {{0, 40}, {1, 90}, {2, 127}, {3, 1}, {10, 5}, {12, 4}}},
    {"early reflections, pattern 5, large room", 2, 1, {{0, 5}, {1, 127}, {3, 127}, {4, 127}}},
    {"early reflections, short and dense", 2, 2, {{0, 3}, {1, 0}, {2, 10}, {11, 3}, {12, 1}}},
    {"early reflections, gated", 2, 3, {{0, 1}, {10, 10}, {4, 1}}},
    {"early reflections, reversed", 2, 4, {{0, 0}, {10, 0}}},
    {"distortion, full drive and edge", 2, 5, {{0, 127}, {10, 127}, {4, 127}}},
    {"distortion, no drive", 2, 6, {{0, 0}, {10, 0}}},
    {"amplifier type 3, driven", 2, 7, {{1, 3}, {0, 100}, {2, 60}}},
    {"filter chain, extreme gains", 2, 8, {{0, 76}, {2, 52}, {3, 120}, {4, 52}}},
    {"phase shifter at 96000 Hz", 1, 2, {{0, 127}, {1, 127}, {3, 120}}, 96000},
    {"early reflections at 96000 Hz", 2, 1, {{0, 2}, {1, 127}}, 96000},
    {"early reflections at 11025 Hz", 2, 4, {{0, 1}, {1, 0}}, 11025},
    {"distortion at 22050 Hz", 2, 5, {{0, 127}}, 22050},
};

// Deterministic white noise at about -6 dB of full scale.
float Noise(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(static_cast<int32_t>(state) >> 16);
}

std::vector<float> VariationFormsRender(const FormsCase& c, bool vector) {
  testkit::EffectRig rig(vector);
  rig.converter.SetConverterRate(c.rate);
  rig.converter.SetEffectType(kUnitVariation, c.group, c.number);
  for (const Setting& s : c.settings) {
    EXPECT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, s.index, s.value))
        << "index " << s.index << " value " << s.value;
  }
  std::vector<float> out;
  uint32_t noise = 12345;
  for (int b = 0; b < 48; ++b) {
    rig.Block([&](float* mix) {
      if (b == 0) {
        mix[kRunVariationLeft + kBlockFrames - 1] = 32768.0f;
        mix[kRunVariationRight + kBlockFrames - 1] = -32768.0f;
      } else if (b >= 16 && b < 32) {
        for (int i = 0; i < kBlockFrames; ++i) {
          mix[kRunVariationLeft + i] = Noise(noise);
          mix[kRunVariationRight + i] = Noise(noise);
        }
      }
    });
    // The processor's own output (the reverb it feeds differs between the forms on purpose).
    const float* run = rig.mix + kRunVariationLeft;
    out.insert(out.end(), run, run + 2 * kBlockFrames);
  }
  return out;
}

TEST(VariationForms, PlainAndVectorAgreeOnImpulseAndNoise) {
  for (const FormsCase& c : kVariationFormsCases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> plain = VariationFormsRender(c, false);
    const std::vector<float> vector = VariationFormsRender(c, true);
    double energy = 0.0;
    for (size_t i = 0; i < plain.size(); ++i) {
      ASSERT_TRUE(std::isfinite(vector[i])) << "sample " << i;
      ASSERT_NEAR(plain[i], vector[i], 1.0) << "block " << i / 256 << " sample " << i % 256;
      energy += static_cast<double>(plain[i]) * plain[i];
    }
    EXPECT_GT(energy, 1.0e6) << "the processor is silent";
  }
}

}  // namespace
}  // namespace synth
