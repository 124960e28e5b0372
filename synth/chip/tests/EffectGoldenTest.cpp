#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "synth/chip/tests/EffectTestKit.h"
#include "synth/chip/tests/NetworkRounding.h"

namespace synth {
namespace {

// Impulse responses of every effect processor: a full-scale impulse on the 16-bit scale into
// the engine's send runs at the last sample of the first block (where the return level, which
// starts at 0 with the engine, has faded in), the final left and right runs recorded block by block. The golden files
// were made once from the vector path with UPDATE_GOLDEN=1; a change to them is reviewed.
struct GoldenCase {
  const char* name;
  int unit;
  int type;
  int number;
  int blocks;
};

const GoldenCase kCases[] = {
    {"reverb-network", kUnitReverb, 1, 0, 160},
    {"chorus-two-voice", kUnitChorus, 1, 0, 64},
    {"chorus-three-voice", kUnitChorus, 4, 0, 64},
    {"variation-mod-delay-two", kUnitVariation, 0, 2, 64},
    {"variation-mod-delay-three", kUnitVariation, 0, 5, 64},
    {"variation-smoothed-mod-delay", kUnitVariation, 0, 10, 64},
    {"variation-amp-mod-four", kUnitVariation, 0, 11, 64},
    {"variation-amp-mod-two", kUnitVariation, 0, 12, 64},
    {"variation-multi-tap", kUnitVariation, 0, 14, 96},
    {"variation-input-filters", kUnitVariation, 0, 19, 16},
    {"variation-phase-shifter", kUnitVariation, 1, 1, 32},
    {"variation-early-reflections", kUnitVariation, 2, 1, 64},
    {"variation-distortion", kUnitVariation, 2, 5, 16},
    {"variation-filter-chain", kUnitVariation, 2, 8, 16},
    {"variation-reverb", kUnitVariation, 3, 1, 128},
    {"variation-swept-filter", kUnitVariation, 3, 9, 32},
    {"variation-delay-network", kUnitVariation, 3, 10, 128},
};

// The plain form runs on the network registers as the vector form rounds them.
std::vector<float> ImpulseResponse(const GoldenCase& c, bool vector) {
  testkit::EffectRig rig(vector);
  // The chorus and variation returns also feed the reverb; with the reverb engine off each
  // response shows its own processor only, so a change to one processor moves one file.
  if (c.unit != kUnitReverb) rig.converter.SetEffectType(kUnitReverb, 0);
  rig.converter.SetEffectType(c.unit, c.type, c.number);
  if (!vector) testkit::RoundNetworkDelays(rig);
  std::vector<float> out;
  for (int b = 0; b < c.blocks; ++b) {
    rig.Block([&](float* mix) {
      if (b != 0) return;
      if (c.unit == kUnitReverb) {
        mix[kRunReverb + kBlockFrames - 1] = 32768.0f;
      } else if (c.unit == kUnitChorus) {
        mix[kRunChorusLeft + kBlockFrames - 1] = mix[kRunChorusRight + kBlockFrames - 1] = 32768.0f;
      } else {
        mix[kRunVariationLeft + kBlockFrames - 1] = mix[kRunVariationRight + kBlockFrames - 1] = 32768.0f;
      }
    });
    for (int i = 0; i < kBlockFrames; ++i) {
      out.push_back(rig.mix[kRunDryLeft + i]);
      out.push_back(rig.mix[kRunDryRight + i]);
    }
  }
  return out;
}

std::string GoldenPath(const GoldenCase& c) {
  return std::string(ZOLM_TEST_DATA) + "/effect-" + c.name + ".golden";
}

TEST(EffectImpulseResponse, MatchesTheGoldenFiles) {
  const bool update = std::getenv("UPDATE_GOLDEN") != nullptr;
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> response = ImpulseResponse(c, true);
    if (update) {
      std::ofstream file(GoldenPath(c), std::ios::binary);
      file.write(reinterpret_cast<const char*>(response.data()),
                 static_cast<std::streamsize>(response.size() * sizeof(float)));
      continue;
    }
    std::ifstream file(GoldenPath(c), std::ios::binary);
    ASSERT_TRUE(file) << "missing " << GoldenPath(c);
    std::vector<float> golden(response.size());
    file.read(reinterpret_cast<char*>(golden.data()),
              static_cast<std::streamsize>(golden.size() * sizeof(float)));
    ASSERT_EQ(file.gcount(), static_cast<std::streamsize>(golden.size() * sizeof(float)));
    // Tolerance: 0.01 on the 16-bit scale per sample (float rounding of a reordered sum stays
    // far below it; a changed coefficient or delay shows far above it).
    double energy = 0.0;
    for (size_t i = 0; i < golden.size(); ++i) {
      ASSERT_NEAR(response[i], golden[i], 0.01) << "first difference at sample " << i / 2
                                                 << (i % 2 ? " right" : " left");
      energy += static_cast<double>(golden[i]) * golden[i];
    }
    EXPECT_GT(energy, 1.0) << "the response is silent";
    for (float v : response) ASSERT_TRUE(std::isfinite(v));
  }
}

TEST(EffectImpulseResponse, PlainAndVectorFormsAgree) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> vector = ImpulseResponse(c, true);
    const std::vector<float> plain = ImpulseResponse(c, false);
    for (size_t i = 0; i < vector.size(); ++i) {
      ASSERT_NEAR(vector[i], plain[i], 1.0) << "sample " << i / 2;
    }
  }
}

}  // namespace
}  // namespace synth
