/*
 * Drives the effect section block by block through the rig and checks when engines start, stop and
 * fade, and which processor each type selects. Each block clears the mix buffer, takes the sends
 * from the test's lambda and then runs the stage, which leaves its results in the same buffer.
 * What carries over between blocks is therefore the state of the DSP, such as delay memory, return
 * levels and running engines. The tests that write registers straight to the DSP bypass the
 * converter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/chip/EffectSlotTables.h"
#include "synth/chip/tests/EffectTestKit.h"

namespace synth {
namespace {

using testkit::EffectRig;

// Blocks from the last non-silent output block until the engine stopped.
int SilentBlocksUntilStop(EffectRig& rig, int engine, int inputRun) {
  // The impulse starts the engine. One that never started would be found stopped at block 1 and
  // give the result 1, far from the expected counts.
  rig.Block([&](float* mix) { mix[inputRun] = 32768.0f; });
  int lastSounding = 0;
  for (int b = 1; b < 20000; ++b) {
    rig.Block();
    const float* out = engine == 0 ? rig.mix + kRunReverb : rig.mix + kRunChorusLeft;
    const float* outRight = engine == 0 ? rig.mix + kRunReverbRight : rig.mix + kRunChorusRight;
    // This is tested before silence, so the block in which the engine stops is counted too. With
    // the last sound in block 10 and the stop in block 267, the result is 257.
    if (!rig.dsp.Running(engine)) return b - lastSounding;
    if (!EffectDsp::RunIsSilent(out, outRight)) lastSounding = b;
  }
  // The engine was still running after 20000 blocks; -1 cannot match an expected count.
  return -1;
}

TEST(EffectStage, EnginesStopAfterTheirSilentTail) {
  {
    EffectRig rig;
    rig.converter.SetEffectType(kUnitChorus, 1);
    // The count is 256 silent blocks plus one for the chorus, and 1024 plus one for the reverb
    // below.
    EXPECT_EQ(SilentBlocksUntilStop(rig, 1, kRunChorusLeft), 257);
  }
  {
    EffectRig rig;
    EXPECT_EQ(SilentBlocksUntilStop(rig, 0, kRunReverb), 1025);
  }
}

TEST(EffectStage, InputBelowOneNeverStartsAnIdleEngine) {
  EffectRig rig;
  rig.converter.SetEffectType(kUnitChorus, 1);
  for (int b = 0; b < 4; ++b) {
    rig.Block([](float* mix) {
      for (int i = 0; i < kBlockFrames; ++i) {
        mix[kRunReverb + i] = 0.999f;
        // The negative value shows that the threshold applies to the magnitude, not to the signed
        // sample.
        mix[kRunChorusLeft + i] = -0.999f;
      }
    });
  }
  EXPECT_FALSE(rig.dsp.Running(0));
  EXPECT_FALSE(rig.dsp.Running(1));
  // One sample of exactly 1.0 anywhere in the block is enough to start the engine.
  rig.Block([](float* mix) { mix[kRunReverb + 5] = 1.0f; });
  EXPECT_TRUE(rig.dsp.Running(0));
}

TEST(EffectStage, ReturnFadesInAndOutWithTheSameTimeConstant) {
  EffectRig rig;
  const auto drive = [](float* mix) {
    for (int i = 0; i < kBlockFrames; ++i) mix[kRunReverb + i] = 1000.0f;
  };
  rig.Block(drive);
  const float d = 0.984375f;
  // The level moves 128 times per block, keeping 0.984375 of its distance to the goal each time.
  // About 0.133 of the distance is left after one block, so the first level is near 0.867.
  const float decay = std::pow(d, 128.0f);
  EXPECT_NEAR(rig.dsp.ReturnLevel(0), 1.0f - decay, 1e-4);
  for (int b = 0; b < 20; ++b) rig.Block(drive);
  EXPECT_NEAR(rig.dsp.ReturnLevel(0), 1.0f, 1e-4);
  rig.converter.MuteEffectReturn(0, true);
  rig.Block(drive);
  // Muting starts from a level of 1, so the same 0.133 is now the level itself.
  EXPECT_NEAR(rig.dsp.ReturnLevel(0), decay, 1e-4);
  // A muted return still leaves its engine running while input arrives.
  EXPECT_TRUE(rig.dsp.Running(0));
}

TEST(EffectStage, ReverbSwitchedOffPassesTheSendThroughItsOutputSlots) {
  EffectRig rig;
  rig.dsp.SetReverbOn(false);
  EXPECT_EQ(rig.dsp.Processor(0), EffectProcessor::ReverbPassThrough);
  rig.Block([](float* mix) { mix[kRunReverb + 3] = 1000.0f; });
  // The left output run is also the send run, so the send is replaced by its scaled copy.
  EXPECT_FLOAT_EQ(rig.mix[kRunReverb + 3], 1000.0f * rig.dsp.Params().c[72]);
  EXPECT_FLOAT_EQ(rig.mix[kRunReverbRight + 3], 1000.0f * rig.dsp.Params().c[84]);
}

TEST(EffectDsp, TypesSelectProcessorsOrSwitchTheEngineOff) {
  struct Case {
    int unit, type, number;
    EffectProcessor processor;
    uint32_t flag;
    bool on;
  };
  // Empty and None differ: Empty keeps the engine's flag set, while None clears it.
  const Case cases[] = {
      {kUnitReverb, 0, 0, EffectProcessor::None, effectflag::kReverb, false},
      {kUnitReverb, 19, 0, EffectProcessor::None, effectflag::kReverb, false},
      {kUnitReverb, 11, 0, EffectProcessor::ReverbNetwork, effectflag::kReverb, true},
      {kUnitChorus, 9, 0, EffectProcessor::None, effectflag::kChorus, false},
      {kUnitChorus, 13, 0, EffectProcessor::ChorusThreeVoice, effectflag::kChorus, true},
      {kUnitChorus, 20, 0, EffectProcessor::ChorusTwoVoice, effectflag::kChorus, true},
      {kUnitVariation, 0, 1, EffectProcessor::Empty, effectflag::kVariation, true},
      {kUnitVariation, 1, 3, EffectProcessor::None, effectflag::kVariation, false},
      {kUnitVariation, 2, 7, EffectProcessor::Distortion, effectflag::kVariation, true},
      {kUnitVariation, 4, 1, EffectProcessor::None, effectflag::kVariation, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << "/" << c.type << "/" << c.number);
    EffectRig rig;
    rig.converter.SetEffectType(c.unit, c.type, c.number);
    EXPECT_EQ(rig.dsp.Processor(c.unit), c.processor);
    EXPECT_EQ((rig.dsp.Flags() & c.flag) != 0, c.on);
  }
}

TEST(EffectDsp, EmptyVariationPassesTheSendToTheReturnUnchanged) {
  EffectRig rig;
  rig.converter.SetEffectType(kUnitVariation, 0, 1);
  rig.Block([](float* mix) { mix[kRunVariationLeft + 10] = 5000.0f; });
  const float trim = rig.dsp.Params().c[4];
  // "Unchanged" holds apart from the trim in slot 4, which still scales the signal.
  EXPECT_FLOAT_EQ(rig.mix[kRunVariationLeft + 10], 5000.0f * trim);
}

TEST(EffectDsp, CodesConvertByTheSlotKind) {
  EffectRig rig;
  struct Case {
    int slot;
    int code;
    float value;
  };
  // Slot 51 is scaled by 512, slot 46 (a filter numerator) by 128, slot 9 an exponent code.
  const Case cases[] = {{51, 512, 1.0f},       {51, 513, -511.0f / 512},  {51, 1023, -1.0f / 512},
                        {46, 256, 2.0f},       {46, 1000, -24.0f / 128},  {9, (7 << 7) | 64, 0.5f},
                        {9, (6 << 7) | 118, 118.0f / 65536}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    rig.dsp.WriteParameter(c.slot, c.code);
    EXPECT_FLOAT_EQ(rig.dsp.Params().value[c.slot], c.value);
  }
}

TEST(EffectDsp, DelayRegistersScaleAboveTheBaseRateAndFollowGroupValidity) {
  EffectRig rig;
  rig.dsp.SetSampleRate(96000);
  rig.dsp.WriteDelay(5, 300);
  // 300 * 96000 / 44100 is 653.06, kept as a whole number of samples.
  EXPECT_EQ(rig.dsp.Params().d[5], 653);
  rig.dsp.SetVariationType(1, 1);
  rig.dsp.WriteDelay(40, 77);
  // Register 40 does not take the write under variation type 1, number 1. The same write succeeds
  // below once type 0, number 2 is selected.
  EXPECT_NE(rig.dsp.Params().d[40], 77 * 96000 / 44100);
  rig.dsp.SetVariationType(0, 2);
  rig.dsp.WriteDelay(40, 77);
  EXPECT_EQ(rig.dsp.Params().d[40], 77 * 96000 / 44100);
}

TEST(EffectDsp, ReducedBuildTiesTheVariationToItsGate) {
  EffectRig rig(true, EngineBuildType::Reduced);
  rig.dsp.SetVariationType(0, 2);
  rig.dsp.SetVariationGate(true);
  EXPECT_NE(rig.dsp.Flags() & effectflag::kVariation, 0u);
  // An open gate makes the processor Empty although a delay type is selected; closing it brings
  // the type's own processor back but clears the flag.
  EXPECT_EQ(rig.dsp.Processor(2), EffectProcessor::Empty);
  rig.dsp.SetVariationGate(false);
  EXPECT_EQ(rig.dsp.Flags() & effectflag::kVariation, 0u);
  EXPECT_EQ(rig.dsp.Processor(2), EffectProcessor::ModDelayTwo);
}

TEST(EffectDsp, ChangingTheTypeLeavesNoTailInTheMemory) {
  EffectRig rig;
  rig.Block([](float* mix) { mix[kRunReverb] = 30000.0f; });
  for (int b = 0; b < 10; ++b) rig.Block();
  // Going to type 2 and back ends on type 1, so the reverb runs again and would play whatever its
  // memory still held.
  rig.converter.SetEffectType(kUnitReverb, 2);
  rig.converter.SetEffectType(kUnitReverb, 1);
  EXPECT_FALSE(rig.dsp.Running(0));
  rig.Block([](float* mix) { mix[kRunReverb] = 1.0f; });  // starts the engine on a tiny input
  // An input of 1.0 cannot reach this bound by itself, but a remainder of the 30000 impulse could.
  for (int i = 0; i < kBlockFrames; ++i) EXPECT_LT(std::fabs(rig.mix[kRunDryLeft + i]), 1.0f);
}

}  // namespace
}  // namespace synth
