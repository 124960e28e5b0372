#include <gtest/gtest.h>

#include <vector>

#include "synth/chip/EffectConverterData.h"
#include "synth/chip/ReverbNetwork.h"
#include "synth/chip/tests/EffectTestKit.h"

namespace synth {
namespace {

using testkit::EffectRig;

// D' at 44100 Hz: hundredths of a millisecond to samples.
int Fine(int hundredths) { return hundredths * 28901 >> 16; }

// Energy of the final mix from block `from` to `blocks` after an impulse into the unit's send.
double ImpulseEnergy(EffectRig& rig, int unit, int blocks, int from = 0) {
  double energy = 0.0;
  for (int b = 0; b < blocks; ++b) {
    rig.Block([&](float* mix) {
      if (b != 0) return;
      const int run = unit == kUnitReverb ? kRunReverb : kRunVariationLeft;
      mix[run + kBlockFrames - 1] = 32768.0f;
      if (unit == kUnitVariation) mix[kRunVariationRight + kBlockFrames - 1] = 32768.0f;
    });
    if (b < from) continue;
    for (int i = 0; i < 2 * kBlockFrames; ++i) energy += static_cast<double>(rig.mix[i]) * rig.mix[i];
  }
  return energy;
}

// Room lines: line 1 from the width, 2 the height, 3 the depth, 4 the wall variation added to
// the height (types 9 and 12) or the depth (type 10); read = write + L, taps at L / 2 and
// L / 2 + spread, the spread on the first tap for odd line factor numbers.
TEST(ReverbRoomRule, LineLengthsAndTapsFollowTheDimensions) {
  struct Case {
    int type;
    int width, height, depth, wall;
    int line;            // 0 to 3
    int dimensionHundredths;
    int factor;          // line factor (458, 565, 150, 205 by number)
    bool spreadOnFirst;
  };
  // Dimension table: 145, 232, 290, 377, 436, 523 for values 0 to 5.
  const Case cases[] = {
      {9, 0, 2, 4, 3, 0, 145, 458, false},   // width 0
      {9, 3, 2, 4, 3, 1, 290, 565, true},    // height 2: factor number 1
      {9, 3, 2, 4, 3, 2, 436, 205, true},    // depth 4: factor number 3
      {9, 3, 2, 4, 3, 3, 523, 150, false},   // wall 3 + height 2: factor number 2
      {10, 3, 2, 4, 1, 2, 436, 150, false},  // type 10: depth with factor number 2
      {10, 3, 2, 4, 1, 3, 523, 205, true},   // wall 1 + depth 4, factor number 3
      {12, 1, 0, 4, 1, 3, 232, 150, false},  // wall 1 + height 0
  };
  constexpr int kWrite[4] = {31, 33, 34, 35};
  constexpr int kRead[4] = {12, 28, 30, 32};
  constexpr int kTaps[4][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " line " << c.line + 1);
    EffectRig rig;
    rig.converter.SetEffectType(kUnitReverb, c.type);
    for (auto [index, value] : {std::pair{5, c.width}, {6, c.height}, {7, c.depth}, {8, c.wall}}) {
      ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitReverb, index, value));
    }
    ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitReverb, 1, 4));  // diffusion byte 20
    const EffectParamConverter& conv = rig.converter;
    const int write = conv.Delay(kWrite[c.line]);
    const int length = Fine(c.dimensionHundredths);
    const int spread = 20 * c.factor >> 7;
    EXPECT_EQ(conv.Delay(kRead[c.line]) - write, length);
    EXPECT_EQ(conv.Delay(kTaps[c.line][0]) - write, length / 2 + (c.spreadOnFirst ? spread : 0));
    EXPECT_EQ(conv.Delay(kTaps[c.line][1]) - write, length / 2 + (c.spreadOnFirst ? 0 : spread));
  }
}

TEST(ReverbRoomRule, SpreadIsTheSameAtEveryRate) {
  EffectRig rig;
  rig.converter.SetEffectType(kUnitReverb, 9);
  rig.converter.SetEffectParameter(kUnitReverb, 1, 10);  // diffusion byte 100
  rig.converter.SetConverterRate(22050);
  const int spread = rig.converter.Delay(4) - rig.converter.Delay(0);
  EXPECT_EQ(spread, 100 * 458 >> 7);
}

// Decay: the gain pair at the time index of index 0, moved c tenths toward the neighbour, the
// index raised by the dimension byte - 56 for small rooms, codes 255 above index 202.
TEST(ReverbRoomRule, DecayCodesFollowTimeOffsetsAndDimensionBytes) {
  const auto pair = [](int at, int which) { return kGainPairs[2 * at + which]; };
  struct Case {
    int type, time, width, depth;
    int line;  // 0 or 2
    int p, q;
  };
  const int base = kTimeIndex[20];
  const Case cases[] = {
      // Large rooms: no shift; type 9 line 3 moves 2 tenths up, type 12 line 1 2 tenths down.
      {9, 20, 37, 104, 0, pair(base, 0), pair(base, 1)},
      {9, 20, 37, 104, 2, pair(base, 0) + (pair(base + 1, 0) - pair(base, 0)) * 2 / 10,
       pair(base, 1) + (pair(base + 1, 1) - pair(base, 1)) * 2 / 10},
      {12, 20, 37, 104, 0, pair(base, 0) + (pair(base - 1, 0) - pair(base, 0)) * 2 / 10,
       pair(base, 1) + (pair(base - 1, 1) - pair(base, 1)) * 2 / 10},
      // Width 0 (byte 161): the index rises by 105; with the longest time it passes 202.
      {10, 20, 0, 104, 0, pair(base + 105, 0), pair(base + 105, 1)},
      {10, 69, 0, 104, 0, 255, 255},
  };
  constexpr int kQ[4] = {91, 94, 100, 103};
  constexpr int kP[4] = {90, 93, 99, 102};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " time " << c.time << " width "
                                    << c.width << " line " << c.line + 1);
    EffectRig rig;
    rig.converter.SetEffectType(kUnitReverb, c.type);
    rig.converter.SetEffectParameter(kUnitReverb, 5, c.width);
    rig.converter.SetEffectParameter(kUnitReverb, 7, c.depth);
    rig.converter.SetEffectParameter(kUnitReverb, 0, c.time);
    EXPECT_EQ(rig.converter.Code(kP[c.line]), c.p);
    EXPECT_EQ(rig.converter.Code(kP[c.line] - 1), c.p);
    EXPECT_EQ(rig.converter.Code(kQ[c.line]), c.q);
  }
}

TEST(ReverbRoomRule, DimensionsChangeTheResponseAndTypeElevenKeepsItsImage) {
  EffectRig small, large;
  for (EffectRig* rig : {&small, &large}) rig->converter.SetEffectType(kUnitReverb, 9);
  large.converter.SetEffectParameter(kUnitReverb, 5, 37);
  large.converter.SetEffectParameter(kUnitReverb, 7, 104);
  EXPECT_NE(ImpulseEnergy(small, kUnitReverb, 40), ImpulseEnergy(large, kUnitReverb, 40));

  EffectRig eleven;
  eleven.converter.SetEffectType(kUnitReverb, 11);
  const uint16_t before = eleven.converter.Code(91);
  const int32_t read = eleven.converter.Delay(12);
  EXPECT_TRUE(eleven.converter.SetEffectParameter(kUnitReverb, 0, 69));
  EXPECT_TRUE(eleven.converter.SetEffectParameter(kUnitReverb, 5, 30));
  EXPECT_EQ(eleven.converter.Code(91), before);
  EXPECT_EQ(eleven.converter.Delay(12), read);
}

// The variation reverb (group 3 number n) converts as reverb type n does, on its own slots and
// registers: through the two network maps, every coefficient the processor reads and every
// register offset from the lines' and sections' write registers come out equal.
TEST(VariationReverbMaps, ConvertLikeTheReverbEngineOnTheVariationsRegisters) {
  struct Values {
    int index, value;
  };
  const Values values[] = {{0, 55}, {1, 8}, {2, 20}, {10, 5}, {3, 30}, {4, 50},
                           {11, 2}, {12, 90}, {14, 100}};
  for (int number : {1, 6}) {
    SCOPED_TRACE(number);
    EffectRig rig;
    rig.converter.SetEffectType(kUnitReverb, number);
    rig.converter.SetEffectType(kUnitVariation, 3, number);
    for (const Values& v : values) {
      ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitReverb, v.index, v.value));
      ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, v.index, v.value));
    }
    const EffectParamConverter& conv = rig.converter;
    const ReverbMap& e = kReverbEngineMap;
    const ReverbMap& w = kVariationReverbMap;
    std::vector<std::pair<int, int>> slots = {{e.cFeed, w.cFeed}, {e.cAp1a, w.cAp1a},
                                              {e.cAp1b, w.cAp1b}, {e.cG1, w.cG1},
                                              {e.cG2, w.cG2},     {e.cLateL, w.cLateL},
                                              {e.cEarlyL, w.cEarlyL}, {e.cLateR, w.cLateR},
                                              {e.cEarlyR, w.cEarlyR}, {46, 112}, {45, 111},
                                              {47, 113},          {49, 115}, {48, 114}, {50, 116}};
    for (int k = 0; k < 4; ++k) {
      slots.push_back({e.cAp2[k], w.cAp2[k]});
      slots.push_back({e.lines[k].cPrev, w.lines[k].cPrev});
      slots.push_back({e.lines[k].cRead, w.lines[k].cRead});
      slots.push_back({e.lines[k].cG, w.lines[k].cG});
    }
    // The output all-passes' first two codes (their read and write gains); the reverb return
    // conversion takes over the engine's other two.
    for (int k = 0; k < 2; ++k) {
      slots.push_back({e.cOutL[k], w.cOutL[k]});
      slots.push_back({e.cOutR[k], w.cOutR[k]});
    }
    for (auto [engine, variation] : slots) {
      EXPECT_EQ(conv.Code(engine), conv.Code(variation)) << "slots " << engine << " / " << variation;
    }
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> offsets = {
        {{e.dEarly, e.dFeed}, {w.dEarly, w.dFeed}},
        {{e.dIn, e.dEarly}, {w.dIn, w.dEarly}},
        {{e.dAp1Read, e.dAp1Write}, {w.dAp1Read, w.dAp1Write}},
        {{e.dAp2Read, e.dAp2Write}, {w.dAp2Read, w.dAp2Write}},
        {{e.dOutL[0], e.dOutL[1]}, {w.dOutL[0], w.dOutL[1]}},
        {{e.dOutR[0], e.dOutR[1]}, {w.dOutR[0], w.dOutR[1]}}};
    for (int k = 0; k < 4; ++k) {
      offsets.push_back({{e.lines[k].dRead, e.lines[k].dWrite}, {w.lines[k].dRead, w.lines[k].dWrite}});
    }
    // Output taps of line k: left tap 3 - k and the right tap of the same line.
    constexpr int kRightOfLine[4] = {2, 1, 0, 3};
    for (int k = 0; k < 4; ++k) {
      offsets.push_back({{e.dTapsL[3 - k], e.lines[k].dWrite}, {w.dTapsL[3 - k], w.lines[k].dWrite}});
      offsets.push_back({{e.dTapsR[kRightOfLine[k]], e.lines[k].dWrite},
                         {w.dTapsR[kRightOfLine[k]], w.lines[k].dWrite}});
    }
    for (auto [engine, variation] : offsets) {
      EXPECT_EQ(conv.Delay(engine.first) - conv.Delay(engine.second),
                conv.Delay(variation.first) - conv.Delay(variation.second))
          << "registers " << engine.first << " / " << variation.first;
    }
  }
}

TEST(VariationReverbMaps, TimeLengthensTheTail) {
  EffectRig shortTime, longTime;
  for (EffectRig* rig : {&shortTime, &longTime}) {
    rig->converter.SetEffectType(kUnitReverb, 0);  // only the variation's own tail
    rig->converter.SetEffectType(kUnitVariation, 3, 1);
  }
  ASSERT_TRUE(shortTime.converter.SetEffectParameter(kUnitVariation, 0, 5));
  ASSERT_TRUE(longTime.converter.SetEffectParameter(kUnitVariation, 0, 60));
  const double tailShort = ImpulseEnergy(shortTime, kUnitVariation, 90, 30);
  const double tailLong = ImpulseEnergy(longTime, kUnitVariation, 90, 30);
  EXPECT_GT(tailLong, 1.5 * tailShort);
}

// Sweep centre and depth keep the sweep exponent v = tri x c134 - c135 within 0 .. 8.
TEST(SweptFilterMaps, CentreAndDepthKeepTheSweepExponentInRange) {
  EffectRig rig;
  rig.converter.SetEffectType(kUnitVariation, 3, 9);
  for (int centre : {0, 1, 64, 126, 127}) {
    for (int depth : {0, 1, 64, 127}) {
      SCOPED_TRACE(testing::Message() << "centre " << centre << " depth " << depth);
      ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, 2, centre));
      ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitVariation, 1, depth));
      const int c135 = rig.converter.Code(135);
      EXPECT_EQ(rig.converter.Code(134), depth * ((c135 - 512) & 0x3FF) / 127);
      const float* c = rig.dsp.Params().c;
      const float lowest = -c[135];
      const float highest = 4194303.0f * c[134] - c[135];
      EXPECT_GE(lowest, 0.0f);
      EXPECT_LE(highest, 8.0f);
    }
  }
  // A higher centre sweeps a higher band: more of a high tone passes.
  EffectRig low, high;
  for (EffectRig* r : {&low, &high}) {
    r->converter.SetEffectType(kUnitVariation, 3, 9);
    r->converter.SetEffectParameter(kUnitVariation, 1, 0);
    r->converter.SetEffectParameter(kUnitVariation, 9, 127);
  }
  low.converter.SetEffectParameter(kUnitVariation, 2, 10);
  high.converter.SetEffectParameter(kUnitVariation, 2, 120);
  EXPECT_NE(ImpulseEnergy(low, kUnitVariation, 8), ImpulseEnergy(high, kUnitVariation, 8));
}

TEST(DelayNetworkMaps, TypeLoadSetsTheInputMixByConnectionAndTheDiffusion) {
  for (int connection : {0, 1}) {
    SCOPED_TRACE(connection);
    EffectRig rig;
    ASSERT_TRUE(rig.converter.SetEffectParameter(kUnitReturns, 9, connection));
    rig.converter.SetEffectType(kUnitVariation, 3, 11);
    EXPECT_EQ(rig.converter.Code(109), connection == 1 ? 362 : 181);
    EXPECT_EQ(rig.converter.Code(110), connection == 1 ? 362 : 181);
    // Diffusion 64: all-pass gain h = 181 in the four sections, output sections doubled.
    const int h = 64 * 360 / 127;
    EXPECT_EQ(rig.converter.Code(118), h);
    EXPECT_EQ(rig.converter.Code(119), 512 - h);
    EXPECT_EQ(rig.converter.Code(121), ((-h) >> 2) & 0x3FF);
    EXPECT_EQ(rig.converter.Code(177), 2 * (128 - ((-h) >> 2)));
  }
}

}  // namespace
}  // namespace synth
