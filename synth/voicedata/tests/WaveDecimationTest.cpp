// A wave stored at a lower rate (by any factor, also beyond what the resampler takes in one
// step) keeps what lies below the new band edge at its level and in its place, lets nothing
// above the edge fold back into the band, and a looping wave keeps its loop seamless up to
// its last sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "synth/voicedata/WaveDecimation.h"

namespace voicedata {
namespace {

constexpr double kAmplitude = 16000.0;

// `length` samples of a sine of `cycles` per sample (of the source rate).
std::vector<int16_t> Sine(size_t length, double cycles) {
  std::vector<int16_t> wave(length);
  for (size_t i = 0; i < length; ++i) wave[i] = static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * M_PI * cycles * i)));
  return wave;
}

struct Case {
  std::string name;
  double cycles;  ///< per source sample
  double factor;
  bool looped;    ///< the wave loops over its last `kLoop` samples
  bool kept;      ///< below the new band edge (else above it)
};

constexpr size_t kLead = 3000, kLoop = 400;

TEST(WaveDecimation, KeepsTheBandBelowTheNewEdgeAndDropsWhatLiesAbove) {
  const std::vector<Case> cases = {
      // 0.8 of the new band edge: averaging pairs of samples loses 1.8 dB there.
      {"halved, near the new edge", 0.2, 2, false, true},
      {"quartered, near the new edge", 0.1, 4, false, true},
      // A loop of 20 whole cycles: its last samples are filtered with the loop's start after
      // them, as the chip plays them, not with silence.
      {"halved loop", 0.05, 2, true, true},
      {"quartered loop", 0.05, 4, true, true},
      // A loop kept at a whole number of samples: 400 into 84.
      {"loop at a factor of 400 / 84", 0.05, 400.0 / 84, true, true},
      // 1.4 times the new band edge: averaging pairs folds it back 6.9 dB down.
      {"halved, above the new edge", 0.35, 2, false, false},
      {"quartered, above the new edge", 0.175, 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> source = Sine(kLead + kLoop, c.cycles);
    const auto loopStart = static_cast<int64_t>(c.looped ? kLead : -1);
    const std::vector<int16_t> wave = LowerRate(source, c.factor, loopStart);
    ASSERT_EQ(wave.size(), static_cast<size_t>(static_cast<double>(source.size()) / c.factor));
    // The filter's reach at the wave's start (silence before it) is left out; a one-shot
    // wave's end too.
    const size_t first = 200, last = c.looped ? wave.size() : wave.size() - 200;
    double worst = 0, power = 0;
    for (size_t k = first; k < last; ++k) {
      const double ideal = c.kept ? kAmplitude * std::sin(2 * M_PI * c.cycles * static_cast<double>(k) * c.factor) : 0.0;
      worst = std::max(worst, std::abs(wave[k] - ideal));
      power += static_cast<double>(wave[k]) * wave[k];
    }
    if (c.kept) {
      EXPECT_LT(worst, 0.01 * kAmplitude);
    } else {
      const double db = 10 * std::log10(std::max(power / static_cast<double>(last - first), 1e-9) / (kAmplitude * kAmplitude / 2));
      EXPECT_LT(db, -60.0);
    }
  }
}

// The resampler lowers a rate at most 256 times at once; a larger factor still gives the wave.
TEST(WaveDecimation, LowersARateMoreThanOneStepOfTheResamplerAllows) {
  constexpr double kCycles = 0.00002;  // a period of 50,000 samples
  const std::vector<int16_t> source = Sine(600000, kCycles);
  const std::vector<int16_t> wave = LowerRate(source, 1024, -1);
  ASSERT_EQ(wave.size(), 585u);
  double worst = 0;
  for (size_t k = 20; k + 20 < wave.size(); ++k) {
    worst = std::max(worst, std::abs(wave[k] - kAmplitude * std::sin(2 * M_PI * kCycles * static_cast<double>(k) * 1024)));
  }
  EXPECT_LT(worst, 0.01 * kAmplitude);
}

TEST(WaveDecimation, KeepsAWaveAtItsRateUnchanged) {
  const std::vector<int16_t> source = Sine(1001, 0.3);
  EXPECT_EQ(LowerRate(source, 1, -1), source);
  EXPECT_EQ(LowerRate(source, 1, 600), source);
}

}  // namespace
}  // namespace voicedata
