/*
 * Checks that the four-samples-at-once forms of the delay-line steps and of the modulation effects
 * give what single-sample code gives. The first test asks StepProbe whether the accesses of a step
 * may run four wide, the second compares the four-wide Tap and Put with four single calls on a
 * tiny memory, and the last plays whole effects through a plain and a vector rig and compares the
 * mixes. The write index falls by one per sample, so sample k of a step touches the place k below
 * that of sample 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "synth/chip/QuadSteps.h"
#include "synth/chip/tests/EffectTestKit.h"

namespace synth {
namespace {

using testkit::EffectRig;

// Single samples finish both accesses of one sample before the next begins, while a four-wide step
// makes the first access for all four samples and then the second. The results agree only if that
// reordering changes no value. A plain read at 13 before a write at 10 is refused: sample 3 reads
// 13 - 3 = 10, which sample 0 has written in the single run but not yet in the four-wide one. At
// 14, sample 3 reads 11, above the written places 10 to 7.
TEST(QuadSteps, ProbeRefusesStepsWhoseAccessesMeetWithinTheStep) {
  struct Access {
    int32_t offset;
    bool write;
    bool interpolated;
  };
  struct Case {
    const char* what;
    Access first, second;
    bool fourWide;
  };
  constexpr int32_t kEnd = 131071;  // the place before 0
  // An interpolated read also touches the place above, so at the write place it fails where a
  // plain read passes: sample 1 needs place 10, which sample 0 has just written. Two writes can
  // clash as well: with 100 then 98, place 98 ends with the first write of sample 2 in the single
  // run, but with the second write of sample 0 when four wide.
  const Case cases[] = {
      {"interpolated read 1 after the write", {11, false, true}, {10, true, false}, false},
      {"interpolated read 3 after the write", {13, false, true}, {10, true, false}, false},
      {"interpolated read 4 after the write", {14, false, true}, {10, true, false}, true},
      {"plain read 3 after the write", {13, false, false}, {10, true, false}, false},
      {"plain read 4 after the write", {14, false, false}, {10, true, false}, true},
      {"plain read at the write place", {10, false, false}, {10, true, false}, true},
      {"interpolated read at the write place", {10, false, true}, {10, true, false}, false},
      {"read before the write place", {7, false, true}, {10, true, false}, true},
      {"write, then a read 1 before it", {10, true, false}, {9, false, false}, false},
      {"write, then a read 2 after it", {10, true, false}, {12, false, true}, true},
      {"second write 2 before the first", {100, true, false}, {98, true, false}, false},
      {"second write 2 after the first", {98, true, false}, {100, true, false}, true},
      {"read across the memory's end", {1, false, true}, {kEnd, true, false}, false},
      {"two reads", {10, false, true}, {11, false, true}, true},
  };
  std::vector<float> memory(131072 + 4);
  DelayLine line{memory.data(), 131071, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepProbe probe(line);
    // The probe must be told of the accesses in the order the step makes them, since the same pair
    // can pass in one order and fail in the other.
    for (const Access& a : {c.first, c.second}) {
      if (a.write) probe.Write(a.offset); else probe.Read(a.offset, a.interpolated);
    }
    EXPECT_EQ(probe.FourWideMatches(), c.fourWide);
  }
}

TEST(QuadSteps, FourWideAccessesWrapThroughTheSpareFloats) {
  // A 16-float memory with its 4 spare floats; for each write index and offset the four-wide
  // step must read and write what four single samples read and write.
  constexpr uint32_t kSize = 16;
  for (uint32_t w = 0; w < kSize; ++w) {
    for (int32_t offset : {0, 1, 2, 3, 5, 14, 15}) {
      SCOPED_TRACE(testing::Message() << "w " << w << " offset " << offset);
      std::vector<float> plain(kSize + 4), vector(kSize + 4);
      for (uint32_t i = 0; i < kSize; ++i) plain[i] = vector[i] = 10.0f + static_cast<float>(i);
      // The spares have to start as copies of places 0 to 3, because a four-wide access near the
      // end runs on into them instead of wrapping.
      for (uint32_t k = 0; k < 4; ++k) vector[kSize + k] = vector[k];
      DelayLine single{plain.data(), kSize - 1, w};
      DelayLine four{vector.data(), kSize - 1, w};
      alignas(16) float read[4];
      StoreSamples(read, Tap(QuadLine{four}, offset, 0.25f));
      for (int k = 0; k < 4; ++k) {
        // The unsigned subtraction and the mask wrap the index: with w 0, sample 1 uses (0 - 1) &
        // 15 = 15.
        single.w = (w - static_cast<uint32_t>(k)) & (kSize - 1);
        EXPECT_EQ(read[k], Tap(single, offset, 0.25f)) << "sample " << k;
      }
      alignas(16) const float written[4] = {-1.0f, -2.0f, -3.0f, -4.0f};
      Put(QuadLine{four}, offset, LoadSamples(written));
      for (int k = 0; k < 4; ++k) {
        single.w = (w - static_cast<uint32_t>(k)) & (kSize - 1);
        Put(single, offset, written[k]);
      }
      for (uint32_t i = 0; i < kSize; ++i) EXPECT_EQ(vector[i], plain[i]) << "place " << i;
      // A four-wide write that lands on places 0 to 3 must refresh the spares too, or a later
      // access across the end would read stale values.
      for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(vector[kSize + k], vector[k]) << "spare " << k;
    }
  }
}

// The chorus and group-0 variation processors in both forms: an impulse, then noise, into the
// engine's sends; the final mix and the engine's output runs compared block by block.
struct FormCase {
  const char* what;
  int unit, type, number;
  int rate;
  // A negative index marks an unused slot, which Render skips.
  struct Setting {
    int index, value;
  } settings[4];
};

std::vector<float> Render(const FormCase& c, bool vector) {
  EffectRig rig(vector);
  rig.converter.SetConverterRate(c.rate);
  // Without the reverb, whose vector form rounds its delays, the final mix shows these
  // processors alone.
  rig.converter.SetEffectType(kUnitReverb, 0);
  rig.converter.SetEffectType(c.unit, c.type, c.number);
  for (const FormCase::Setting& s : c.settings) {
    if (s.index >= 0) {
      // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
      // returning void.
      EXPECT_TRUE(rig.converter.SetEffectParameter(c.unit, s.index, s.value));
    }
  }
  const int run = c.unit == kUnitChorus ? kRunChorusLeft : kRunVariationLeft;
  uint32_t noise = 12345;
  std::vector<float> out;
  for (int b = 0; b < 48; ++b) {
    rig.Block([&](float* mix) {
      for (int i = 0; i < kBlockFrames; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
          noise = noise * 1664525u + 1013904223u;
          // The shift keeps the top 15 bits with their sign, so the noise lies between -16384 and
          // 16383.
          const float n = static_cast<float>(static_cast<int32_t>(noise) >> 17);
          mix[run + ch * kBlockFrames + i] = b == 0 ? (i == 3 ? 32768.0f : 0.0f) : n;
        }
      }
    });
    // Four runs per block in this order; the failure message of the comparison below decodes its
    // index by it.
    for (int r : {int{kRunDryLeft}, int{kRunDryRight}, run, run + kBlockFrames}) {
      out.insert(out.end(), rig.mix + r, rig.mix + r + kBlockFrames);
    }
  }
  return out;
}

TEST(ModulationEffects, VectorFormsAgreeWithThePlainForms) {
  constexpr FormCase::Setting kNone = {-1, 0};
  const FormCase cases[] = {
      {"two-voice chorus", kUnitChorus, 1, 0, 44100, {kNone, kNone, kNone, kNone}},
      {"three-voice chorus, stereo input", kUnitChorus, 4, 0, 48000, {{14, 1}, {0, 127}, kNone, kNone}},
      // Delay offset 0 reads one sample behind the write: the steps run as single samples
      // while the modulation keeps the read less than four samples behind.
      {"chorus reading just behind the write", kUnitChorus, 1, 0, 44100, {{3, 0}, {1, 20}, kNone, kNone}},
      {"chorus without modulation at offset 0", kUnitChorus, 4, 0, 96000, {{3, 0}, {1, 0}, kNone, kNone}},
      {"modulated delay, two voices", kUnitVariation, 0, 2, 44100, {kNone, kNone, kNone, kNone}},
      {"modulated delay at offset 0", kUnitVariation, 0, 8, 22050, {{3, 0}, {1, 10}, {0, 127}, kNone}},
      {"modulated delay, three voices", kUnitVariation, 0, 5, 44100, {{14, 1}, {3, 0}, kNone, kNone}},
      {"smoothed two-LFO delay", kUnitVariation, 0, 10, 44100, {{0, 120}, kNone, kNone, kNone}},
      {"amplitude modulation, four voices", kUnitVariation, 0, 11, 48000, {kNone, kNone, kNone, kNone}},
      {"amplitude modulation, two voices", kUnitVariation, 0, 12, 44100, {{14, 1}, {2, 127}, kNone, kNone}},
      {"amplitude modulation modes", kUnitVariation, 0, 13, 44100, {{3, 3}, {0, 100}, kNone, kNone}},
      {"multi-tap delay", kUnitVariation, 0, 14, 44100, {{0, 1}, {1, 2}, {4, 100}, kNone}},
      // At 11025 Hz the shortest taps lie one sample behind the write.
      {"multi-tap delay, shortest taps", kUnitVariation, 0, 17, 11025, {{0, 1}, {1, 1}, {2, 127}, kNone}},
      {"input filters", kUnitVariation, 0, 19, 44100, {{0, 30}, {3, 70}, kNone, kNone}},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> plain = Render(c, false);
    const std::vector<float> vector = Render(c, true);
    double energy = 0.0;
    for (size_t i = 0; i < plain.size(); ++i) {
      // For example, index 5 * kBlockFrames + 2 is block 1, run 1 (dry right), sample 2.
      ASSERT_NEAR(vector[i], plain[i], 1.0) << "block " << i / (4 * kBlockFrames) << " run "
                                            << i / kBlockFrames % 4 << " sample " << i % kBlockFrames;
      energy += static_cast<double>(plain[i]) * plain[i];
    }
    // Guards against two silent renders, which would agree without testing anything.
    EXPECT_GT(energy, 1.0e6);
  }
}

}  // namespace
}  // namespace synth
