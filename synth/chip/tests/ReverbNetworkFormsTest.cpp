#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "synth/chip/FpModeGuard.h"
#include "synth/chip/ReverbNetwork.h"
#include "synth/chip/tests/EffectTestKit.h"
#include "synth/chip/tests/NetworkRounding.h"

namespace synth {
namespace {

using testkit::EffectRig;

// A network input: a full-scale impulse at `at`, or noise when `at` is negative.
std::vector<float> NetworkInput(int blocks, int at, uint32_t seed) {
  std::vector<float> in(static_cast<size_t>(blocks) * kBlockFrames, 0.0f);
  if (at >= 0) {
    in[static_cast<size_t>(at)] = 32768.0f;
    return in;
  }
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-20000.0f, 20000.0f);
  for (float& x : in) x = noise(random);
  return in;
}

// Runs one form of the network over `in` block by block; returns left and right interleaved.
std::vector<float> RunForm(bool vector, const ReverbMap& map, const EffectParams& p,
                           const std::vector<float>& in) {
  std::vector<float> memory(131072, 0.0f);
  DelayLine line;
  line.data = memory.data();
  line.mask = 131071;
  ReverbState state;
  std::vector<float> out;
  const FpModeGuard mode;
  for (size_t b = 0; b < in.size() / kBlockFrames; ++b) {
    alignas(16) float left[kBlockFrames], right[kBlockFrames];
    (vector ? RunReverbNetworkVector : RunReverbNetwork)(map, p, line, state,
                                                          in.data() + b * kBlockFrames, left, right);
    for (int i = 0; i < kBlockFrames; ++i) {
      out.push_back(left[i]);
      out.push_back(right[i]);
    }
  }
  return out;
}

// The registers a network map reads and writes.
std::vector<int> MapRegisters(const ReverbMap& m) {
  std::vector<int> regs = {m.dIn, m.dFeed, m.dAp1Read, m.dAp1Write, m.dAp2Read, m.dAp2Write,
                           m.dEarly, m.dOutL[0], m.dOutL[1], m.dOutR[0], m.dOutR[1]};
  for (const ReverbMap::Line& l : m.lines) {
    regs.push_back(l.dRead);
    regs.push_back(l.dWrite);
  }
  for (int k = 0; k < 4; ++k) {
    regs.push_back(m.dTapsL[k]);
    regs.push_back(m.dTapsR[k]);
  }
  return regs;
}

enum class Layout {
  Spread,       // multiples of 4 up to 4000: reads far from the writes
  Crowded,      // 0, 4, 8 or 12: reads meet writes of the same and the neighbouring steps
  AllAtZero,    // every register at the write index: every read sees its own sample's writes
  LinesInPlace  // spread, and every damped line reads where it writes (its tap recursion)
};

// The vector form rounds registers down to multiples of 4 and steps four samples at once; on
// registers that are already multiples of 4 it must give what the one-sample form gives, for
// every way the reads can meet the writes. The vector form is also given registers 1 to 3
// above the multiple, which it must round away.
TEST(ReverbNetworkForms, VectorFormMatchesThePlainFormOnRoundedRegisters) {
  struct Case {
    const char* name;
    Layout layout;
    int impulseAt;  // negative: noise
  };
  const Case cases[] = {
      {"spread impulse", Layout::Spread, 1},        {"spread noise", Layout::Spread, -1},
      {"crowded impulse", Layout::Crowded, 130},    {"crowded noise", Layout::Crowded, -1},
      {"all at zero impulse", Layout::AllAtZero, 3}, {"all at zero noise", Layout::AllAtZero, -1},
      {"lines in place impulse", Layout::LinesInPlace, 2},
      {"lines in place noise", Layout::LinesInPlace, -1},
  };
  for (const ReverbMap* map : {&kReverbEngineMap, &kVariationReverbMap}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (map == &kReverbEngineMap ? "engine " : "variation ")
                                      << c.name);
      std::mt19937 random(7);
      EffectParams rounded;
      // Small gains keep the crowded loops finite; with every register at zero the only loops
      // are the taps, and larger gains keep the signal above the noise floor.
      const float gain = c.layout == Layout::AllAtZero ? 0.9f : 0.15f;
      std::uniform_real_distribution<float> coefficient(-gain, gain);
      for (float& k : rounded.c) k = coefficient(random);
      const int span = c.layout == Layout::Spread || c.layout == Layout::LinesInPlace ? 1000
                       : c.layout == Layout::Crowded                                  ? 4
                                                                                      : 1;
      for (int reg : MapRegisters(*map)) {
        rounded.d[reg] = 4 * std::uniform_int_distribution<int>(0, span - 1)(random);
      }
      if (c.layout == Layout::LinesInPlace) {
        for (const ReverbMap::Line& l : map->lines) rounded.d[l.dWrite] = rounded.d[l.dRead];
      }
      EffectParams raised = rounded;
      for (int& d : raised.d) d += std::uniform_int_distribution<int>(0, 3)(random);
      const std::vector<float> in = NetworkInput(6, c.impulseAt, 11);
      const std::vector<float> plain = RunForm(false, *map, rounded, in);
      const std::vector<float> vector = RunForm(true, *map, raised, in);
      double energy = 0.0;
      for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_TRUE(std::isfinite(plain[i]));
        ASSERT_NEAR(vector[i], plain[i], 1e-3 * std::max(1.0f, std::fabs(plain[i])))
            << "sample " << i / 2 << (i % 2 ? " right" : " left");
        energy += static_cast<double>(plain[i]) * plain[i];
      }
      EXPECT_GT(energy, 1.0);
    }
  }
}

// The engines as the chip runs them, on noise, the vector form against the plain form on the
// rounded network registers (the variations reach the reverb through their return sends).
TEST(ReverbNetworkForms, EnginesAgreeWithinOneUnitOnNoise) {
  struct Case {
    const char* name;
    int unit, type, number;
    int rate;
  };
  const Case cases[] = {{"reverb hall", kUnitReverb, 1, 0, 44100},
                        {"reverb hall at 11025", kUnitReverb, 1, 0, 11025},
                        {"reverb room", kUnitReverb, 9, 0, 44100},
                        {"variation reverb", kUnitVariation, 3, 1, 44100},
                        {"variation reverb at 22050", kUnitVariation, 3, 6, 22050},
                        {"swept filter", kUnitVariation, 3, 9, 44100},
                        {"delay network", kUnitVariation, 3, 10, 44100},
                        {"delay network at 22050", kUnitVariation, 3, 12, 22050}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = [&c](bool vector) {
      EffectRig rig(vector);
      rig.converter.SetConverterRate(c.rate);
      rig.converter.SetEffectType(c.unit, c.type, c.number);
      if (!vector) testkit::RoundNetworkDelays(rig);
      std::mt19937 random(3);
      std::uniform_real_distribution<float> noise(-8000.0f, 8000.0f);
      std::vector<float> out;
      for (int b = 0; b < 40; ++b) {
        rig.Block([&](float* mix) {
          if (b >= 8) return;
          for (int i = 0; i < kBlockFrames; ++i) {
            const int run = c.unit == kUnitReverb ? kRunReverb : kRunVariationLeft;
            mix[run + i] = noise(random);
            if (c.unit == kUnitVariation) mix[kRunVariationRight + i] = noise(random);
          }
        });
        for (int i = 0; i < kBlockFrames; ++i) {
          out.push_back(rig.mix[kRunDryLeft + i]);
          out.push_back(rig.mix[kRunDryRight + i]);
        }
      }
      return out;
    };
    const std::vector<float> vector = run(true);
    const std::vector<float> plain = run(false);
    for (size_t i = 0; i < plain.size(); ++i) {
      ASSERT_NEAR(vector[i], plain[i], 1.0) << "sample " << i / 2;
    }
  }
}

}  // namespace
}  // namespace synth
