/*
 * Plays a looped 64-sample sine through the whole chip and measures the frequency that comes out.
 * The expected pitch is the same at each output rate, so the test fails if the rate leaks into the
 * tuning.
 */
#include <gtest/gtest.h>

#include <vector>

#include "synth/chip/tests/ChipTestKit.h"

namespace synth {
namespace {

// Frequency from the rising zero crossings, each placed by linear interpolation.
double MeasureFrequency(const std::vector<float>& x, int rate, size_t skip) {
  double first = -1.0;
  double last = -1.0;
  int crossings = 0;
  for (size_t i = skip + 1; i < x.size(); ++i) {
    if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
      // The crossing lies at the fraction where the line between both samples meets zero: -1
      // followed by 3 gives 0.25.
      const double t = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0.0) first = t;
      last = t;
      ++crossings;
    }
  }
  // A single crossing leaves last equal to first, and the division below would be by zero.
  if (crossings < 2) return 0.0;
  return (crossings - 1) * rate / (last - first);
}

TEST(SoundChipPitch, KeyOnPlaysTheWaveAtItsPitchAtEveryRate) {
  const WaveMemory memory = testkit::SineCycle(64);
  struct Case {
    uint32_t pitch;
    double hz;  // 44100 / 64 * increment / 32768
  };
  // Pitch doubles with the mantissa or the octave, so 0x1800 and 0x2400 both play twice 0x1400.
  const Case cases[] = {{0x1400, 689.0625}, {0x1800, 1378.125}, {0x0400, 344.53125},
                        {0x1600, 1033.59375}, {0x2400, 1378.125}};
  for (int rate : {11025, 22050, 44100, 48000, 96000}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "rate " << rate << " pitch 0x" << std::hex << c.pitch);
      SoundChip chip;
      testkit::Prepare(chip, memory, rate);
      testkit::NoteSetup note;
      note.pitch = c.pitch;
      testkit::PlayNote(chip, 5, note);
      std::vector<float> left, right;
      testkit::Render(chip, rate / kBlockFrames / 2, left, right);
      const double hz = MeasureFrequency(left, rate, kBlockFrames * 2);
      EXPECT_NEAR(hz, c.hz, c.hz * 0.002);
    }
  }
}

}  // namespace
}  // namespace synth
