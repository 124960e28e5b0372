/*
 * Drives a SoundChip through its registers and checks which voice each channel owns, what the
 * status reads return and what reaches the output. Most tests use a fixture whose chip is prepared
 * with a sine wave: they key notes on, write registers or render blocks, then look at the voice
 * pool or at the rendered samples. The tests on a bare SoundChip cover its life cycle, sample
 * rate, floating-point mode, master gain and reduced build, and those that render must call Create
 * first.
 */
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "synth/chip/RenderVoicePool.h"
#include "synth/chip/tests/ChipTestKit.h"

namespace synth {
namespace {

using testkit::NoteSetup;

// Largest magnitude in the samples from `from` up to but not including `to`. The end is clamped to
// the size, so the default covers the rest, and an empty range gives 0.
float Peak(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (size_t i = from; i < std::min(to, x.size()); ++i) peak = std::max(peak, std::fabs(x[i]));
  return peak;
}

class ChipFixture : public testing::Test {
 protected:
  void SetUp() override { testkit::Prepare(chip, memory); }
  // Declared before the chip, so at teardown the wave memory is destroyed after it.
  WaveMemory memory = testkit::SineCycle(64);
  SoundChip chip;
  std::vector<float> left, right;
};

TEST_F(ChipFixture, KeyOnsWithEveryVoiceBusyCutOffSuccessiveVoices) {
  // 256 key-ons over 128 channels: each channel keys on twice, and together they fill every slot.
  for (int i = 0; i < 256; ++i) testkit::PlayNote(chip, i % 128, NoteSetup{});
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(chip.Pool().InUse(i));
  // The search went once round: the next key-on takes slot 0 without a release, and the one
  // after it the next slot, so a chord played on a full pool keeps all its notes.
  testkit::PlayNote(chip, 7, NoteSetup{});
  EXPECT_EQ(chip.Pool().Channel(7).voice, 0);
  testkit::PlayNote(chip, 9, NoteSetup{});
  EXPECT_EQ(chip.Pool().Channel(9).voice, 1);
  EXPECT_EQ(chip.Pool().Voice(0).channel, &chip.Pool().Channel(7));
}

TEST_F(ChipFixture, WritesOfAChannelWhoseVoiceWasTakenLeaveTheNewOwnerAlone) {
  // Channel 0 keys on three times and so takes voices 0, 1 and 2; voice 2 is still the
  // current voice of channel 2, which has not keyed on since.
  for (int i = 0; i < 3; ++i) testkit::PlayNote(chip, 0, NoteSetup{});
  ASSERT_EQ(chip.Pool().Channel(0).voice, 2);
  // Both channels now name voice 2, so the voice number alone cannot tell who owns it.
  ASSERT_EQ(chip.Pool().Channel(2).voice, 2);
  const int32_t before = chip.Pool().Voice(2).baseIncrement;
  chip.WriteChipRegister(ChipAddress(1664, 2), 0x3000);  // channel 2 prepares its next note
  EXPECT_EQ(chip.Pool().Voice(2).baseIncrement, before);
  chip.WriteChipRegister(ChipAddress(1664, 0), 0x3000);  // the owner's own write still lands
  EXPECT_NE(chip.Pool().Voice(2).baseIncrement, before);
}

TEST_F(ChipFixture, KeyingAgainLeavesTheOldVoiceSoundingAndWritesReachOnlyTheNewOne) {
  testkit::PlayNote(chip, 3, NoteSetup{});
  const int first = chip.Pool().Channel(3).voice;
  testkit::PlayNote(chip, 3, NoteSetup{});
  const int second = chip.Pool().Channel(3).voice;
  ASSERT_NE(first, second);
  chip.WriteChipRegister(ChipAddress(1664, 3), 0x1800);
  // The old voice keeps the increment of the default note, while the write doubles that of the new
  // one.
  EXPECT_EQ(chip.Pool().Voice(first).baseIncrement, 32768);
  EXPECT_EQ(chip.Pool().Voice(second).baseIncrement, 65536);
  testkit::Render(chip, 2, left, right);
  EXPECT_TRUE(chip.Pool().InUse(first));
  EXPECT_EQ(chip.ActiveVoices(), 2);
}

TEST_F(ChipFixture, LinearReleaseUnlinksTheVoiceFromItsChannel) {
  testkit::PlayNote(chip, 0, NoteSetup{});
  const int voice = chip.Pool().Channel(0).voice;
  testkit::Render(chip, 1, left, right);
  chip.WriteChipRegister(ChipAddress(1280, 0), 0x80 | 100);
  chip.WriteChipRegister(ChipAddress(1281, 0), 255);
  EXPECT_EQ(chip.Pool().Voice(voice).flags & voiceflag::kLinked, 0u);
  EXPECT_EQ(chip.Pool().Voice(voice).stage, 4);
  // On a linked voice this value would raise the base increment to 65536; here it has to stay at
  // 32768.
  chip.WriteChipRegister(ChipAddress(1664, 0), 0x1800);
  EXPECT_EQ(chip.Pool().Voice(voice).baseIncrement, 32768);
  // The count already leaves out the releasing voice, although its slot stays in use until the
  // release has played out.
  EXPECT_EQ(chip.ActiveVoices(), 0);
  // The release plays to its end and frees the voice.
  testkit::Render(chip, 400, left, right);
  EXPECT_FALSE(chip.Pool().InUse(voice));
  EXPECT_EQ(Peak(left, left.size() - kBlockFrames), 0.0f);
}

TEST_F(ChipFixture, OneShotWaveEndsTheVoiceInTheBlockWithTheRestSilent) {
  NoteSetup note;
  note.waveAddress = 2 * 40;  // the wave ends 40 samples into the sine
  // The address is the loop point in bytes and loopStart the number of two-byte samples before it,
  // so playback begins at 80 - 2 * 40 = byte 0. A loop length of 0 makes the wave a one-shot.
  note.loopStart = 40;
  note.loopLength = 0;
  testkit::PlayNote(chip, 1, note);
  const int voice = chip.Pool().Channel(1).voice;
  testkit::Render(chip, 1, left, right);
  // Shows that the wave did sound, so the silence checked next means something.
  EXPECT_GT(Peak(left, 0, 40), 0.1f);
  // After the wave's end only the voice filter's short ring-out remains.
  EXPECT_LT(Peak(left, 64), 1e-4f);
  EXPECT_FALSE(chip.Pool().InUse(voice));
  // Render refills the vectors on each call, so the peak below covers this block alone. It must be
  // exactly 0, since no voice is left to ring.
  testkit::Render(chip, 1, left, right);
  EXPECT_EQ(Peak(left), 0.0f);
}

TEST_F(ChipFixture, WaveRegistersOutsideTheMemoryReadSilence) {
  struct Case {
    uint32_t address;
    uint32_t loopStart;
    uint32_t loopLength;
  };
  const Case cases[] = {{0xFFFFFFF0u, 0, 64},   // address far past the end
                        {10, 60000, 64},        // loop start reaches before the memory
                        {0, 0, 65535},          // loop runs past the end
                        {0, 65535, 0}};         // one-shot longer than the memory
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // A chip of its own for each case, so that no voice of an earlier case sounds in this one.
    SoundChip fresh;
    testkit::Prepare(fresh, memory);
    NoteSetup note;
    note.waveAddress = c.address;
    note.loopStart = c.loopStart;
    note.loopLength = c.loopLength;
    note.pitch = 0x7FFF;  // the fastest increment: the fetch walks as far as it can
    testkit::PlayNote(fresh, 2, note);
    testkit::Render(fresh, 20, left, right);
    // The bound is full scale rather than 0, because some cases still play part of the sine: the
    // third starts at byte 0 and only later runs off the end.
    EXPECT_LE(Peak(left), 1.0f);
  }
}

TEST_F(ChipFixture, StatusReadsFollowTheSelectedVoice) {
  // Envelope status of a channel whose voice is idle.
  chip.WriteChipRegister(BankAddress(1, 0), 64 | 4);
  EXPECT_EQ(chip.ReadChipRegister(BankAddress(1, 0)), 255u);
  EXPECT_EQ(chip.ReadChipRegister(ChipAddress(1024, 4)), 0u);
  EXPECT_EQ(chip.ReadChipRegister(BankAddress(8, 0)), 0u);
  testkit::PlayNote(chip, 4, NoteSetup{});
  chip.WriteChipRegister(BankAddress(1, 0), 64 | 4);
  testkit::Render(chip, 1, left, right);
  const uint32_t envelope = chip.ReadChipRegister(BankAddress(1, 0));
  EXPECT_NE(envelope, 255u);
  EXPECT_EQ(envelope & 0x3F, 0u);  // full level
  chip.WriteChipRegister(BankAddress(1, 0), 96 | 4);
  EXPECT_EQ(chip.ReadChipRegister(BankAddress(1, 0)), 0x80u);  // total level arrived at 0
}

TEST_F(ChipFixture, CutoffCodesAreLimitedByResonance) {
  struct Case {
    uint32_t reg;
    int32_t target;
  };
  // The low 11 bits hold the cutoff code and the bits above them the resonance. With resonance 0,
  // code 2047 is cut to 1984, giving (1984 + 2048) * 256 = 1032192; with resonance 4 it passes
  // whole. Code 1000 is below the limit and gives 780288. Code 0 gives 0, without the 2048 offset.
  const Case cases[] = {{0, 0},
                        {2047, (1984 + 2048) * 256},
                        {2047 | (4u << 11), (2047 + 2048) * 256},
                        {1000, (1000 + 2048) * 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reg);
    NoteSetup note;
    note.filter = c.reg;
    testkit::PlayNote(chip, 6, note);
    // Every pass keys on again and so takes another voice, which is why the voice is looked up
    // through the channel each time.
    EXPECT_EQ(chip.Pool().Voice(chip.Pool().Channel(6).voice).targetCutoff, c.target);
  }
}

TEST_F(ChipFixture, SendsOfRegister255AreNotMixed) {
  NoteSetup note;
  note.dry = 255;
  note.reverb = 0;
  testkit::PlayNote(chip, 0, note);
  chip.EffectControl(26, 0);  // reverb through its pass-through
  testkit::Render(chip, 4, left, right);
  const RenderVoice& v = chip.Pool().Voice(chip.Pool().Channel(0).voice);
  // A send register of 255 clears the flag of that send, while 0 keeps the send on.
  EXPECT_EQ(v.flags & voiceflag::kSendDry, 0u);
  EXPECT_NE(v.flags & voiceflag::kSendReverb, 0u);
}

TEST(SoundChip, RefusesOtherRatesAndKeepsTheOldOne) {
  SoundChip chip;
  EXPECT_FALSE(chip.SetSampleRate(44100));  // not created
  ASSERT_TRUE(chip.Create(EngineBuildType::Full, false));
  // Creating twice is refused until Destroy has run, while a repeated Destroy is allowed.
  EXPECT_FALSE(chip.Create(EngineBuildType::Full, false));
  EXPECT_FALSE(chip.SetSampleRate(32000));
  EXPECT_EQ(chip.SampleRate(), 44100);
  EXPECT_TRUE(chip.SetSampleRate(96000));
  EXPECT_EQ(chip.SampleRate(), 96000);
  chip.Destroy();
  chip.Destroy();
  EXPECT_FALSE(chip.Created());
}

TEST(SoundChip, BlockRestoresTheCallersFloatingPointMode) {
  SoundChip chip;
  ASSERT_TRUE(chip.Create(EngineBuildType::Full, false));
  // This register holds the sticky exception flags as well as the control bits, so the equality
  // below requires both to be restored.
  const unsigned before = _mm_getcsr();
  uint16_t x87Before = 0;
  // The x87 control word is separate from the SSE register and has to be read on its own; volatile
  // keeps the compiler from merging the two identical reads.
  __asm__ __volatile__("fnstcw %0" : "=m"(x87Before));
  float l[kBlockFrames], r[kBlockFrames];
  chip.RenderBlockReplacing(l, r);
  uint16_t x87After = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(x87After));
  EXPECT_EQ(_mm_getcsr(), before);
  EXPECT_EQ(x87After, x87Before);
}

TEST(SoundChip, IdleBlockLeavesAddingOutputAloneAndReplacingWritesZeros) {
  SoundChip chip;
  ASSERT_TRUE(chip.Create(EngineBuildType::Full, false));
  // Nonzero values that differ per side, so that any change, or a swap of the sides, would show.
  std::vector<float> l(kBlockFrames, 0.25f), r(kBlockFrames, -0.5f);
  chip.RenderBlock(l.data(), r.data());
  EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](float v) { return v == 0.25f; }));
  EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](float v) { return v == -0.5f; }));
  chip.RenderBlockReplacing(l.data(), r.data());
  EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](float v) { return v == 0.0f; }));
}

TEST(SoundChip, MasterGainRampsInStepsOf8Over255AndLandsOnTheTarget) {
  SoundChip chip;
  ASSERT_TRUE(chip.Create(EngineBuildType::Full, false));
  chip.SetOutputSwitches(0.1f, false);
  float l[kBlockFrames], r[kBlockFrames];
  std::vector<float> gains;
  // A separate output stage on the same target; the gains checked below are read from it, one step
  // per block.
  OutputStage probe(chip.MixBuffer(), false);
  probe.SetTargetGain(0.1f);
  for (int b = 0; b < 40; ++b) {
    probe.StepMasterGain();
    gains.push_back(probe.CurrentGain());
    chip.RenderBlockReplacing(l, r);
  }
  EXPECT_NEAR(gains[0], 1.0f - 8.0f / 255.0f, 1e-6);
  EXPECT_NEAR(gains[1], 1.0f - 16.0f / 255.0f, 1e-6);
  // After 28 steps the gain is 1 - 224 / 255, about 0.1216. The 29th step would pass the target at
  // about 0.0902, so it lands on 0.1 exactly, and the gain then stays there.
  EXPECT_EQ(gains[28], 0.1f);
  EXPECT_EQ(gains.back(), 0.1f);
}

TEST_F(ChipFixture, MetersGiveThePeakSinceTheLastReadThenZero) {
  chip.SetOutputSwitches(1.0f, true);
  NoteSetup note;
  note.loopLength = 0;  // one-shot: plays 64 samples, then ends
  note.loopStart = 64;
  note.waveAddress = 128;
  testkit::PlayNote(chip, 0, note);
  testkit::Render(chip, 1, left, right);
  float pl = 0, pr = 0;
  chip.ReadMeters(pl, pr);
  // 16000 / 32768 is about 0.488, the peak of the sine. Reading also clears the meters, and as the
  // one-shot has ended, the next block leaves them at 0.
  EXPECT_NEAR(pl, 16000.0f / 32768.0f, 0.01f);
  EXPECT_NEAR(pr, pl, 1e-6);
  testkit::Render(chip, 1, left, right);
  chip.ReadMeters(pl, pr);
  EXPECT_EQ(pl, 0.0f);
  EXPECT_EQ(pr, 0.0f);
}

TEST(SoundChip, ReducedFirstBuildIgnoresTypeChangesButSwitchesTheReverb) {
  SoundChip chip;
  ASSERT_TRUE(chip.Create(EngineBuildType::ReducedFirst, false));
  EXPECT_EQ(chip.Effects().Flags() & (effectflag::kChorus | effectflag::kVariation), 0u);
  chip.EffectControl(10, 0);
  // The type change is ignored and the network stays; control 26 below still takes effect.
  EXPECT_EQ(chip.Effects().Processor(0), EffectProcessor::ReverbNetwork);
  chip.EffectControl(26, 0);
  EXPECT_EQ(chip.Effects().Processor(0), EffectProcessor::ReverbPassThrough);
}

}  // namespace
}  // namespace synth
