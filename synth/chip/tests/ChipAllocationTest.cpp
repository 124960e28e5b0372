#include "platform/sys/tests/CountingNew.h"
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "synth/chip/tests/ChipTestKit.h"

// The tests compare the count before and after a stretch of code, so counting runs throughout.
namespace {
std::atomic<long>& g_allocations = sys::test::g_allocationCount;
[[maybe_unused]] const bool g_countingOn = (sys::test::g_countAllocations = true);
} // namespace

namespace synth {
namespace {

TEST(SoundChipRealTime, RenderingRegisterWritesAndEffectSwitchesAllocateNothing) {
  const WaveMemory memory = testkit::SineCycle(64);
  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "vector");
    SoundChip chip;
    testkit::Prepare(chip, memory, 44100, plain);
    chip.SetOutputSwitches(0.8f, true);
    chip.EffectControl(12, (0u << 8) | 5u);  // group 0 number 5: the three-voice modulated delay
    chip.EffectControl(11, 1u << 16);        // the two-voice chorus
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    const long before = g_allocations.load();
    for (int block = 0; block < 400; ++block) {
      if (block % 25 == 0) {
        for (int ch = 0; ch < 64; ++ch) {
          testkit::NoteSetup note;
          note.pitch = 0x1000 + static_cast<uint32_t>((ch * 97 + block) % 3000);
          note.reverb = note.chorus = note.variation = 20;
          note.stageRate = block % 50 == 0 ? 0x80 | 100 : 0;
          testkit::PlayNote(chip, ch, note);
        }
      }
      if (block == 200) chip.EffectControl(27, 0);
      // The phase shifter, early reflections, distortion and filter chain take turns.
      constexpr uint32_t kSpatialTypes[4] = {(1u << 8) | 2u, (2u << 8) | 1u, (2u << 8) | 5u,
                                             (2u << 8) | 8u};
      if (block % 100 == 75) chip.EffectControl(12, kSpatialTypes[block / 100]);
      // The variation's group-3 networks and swept filter: group in bits 8 to 15, number below.
      if (block % 100 == 50) {
        static constexpr uint32_t kGroup3Numbers[4] = {1, 9, 10, 12};
        chip.EffectControl(12, (3u << 8) | kGroup3Numbers[block / 100]);
      }
      // The smoothed, amplitude-modulated and multi-tap delays (group 0), and the three-voice
      // chorus in the first half.
      if (block % 100 == 25) {
        static constexpr uint32_t kGroup0Numbers[4] = {10, 11, 13, 14};
        chip.EffectControl(12, kGroup0Numbers[block / 100]);
        chip.EffectControl(11, (block < 200 ? 4u : 1u) << 16);
      }
      chip.RenderBlockReplacing(left.data(), right.data());
    }
    float pl, pr;
    chip.ReadMeters(pl, pr);
    EXPECT_EQ(g_allocations.load() - before, 0);
  }
}

}  // namespace
}  // namespace synth
