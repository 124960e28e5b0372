// Whether a JACK server kept time while a test measured, from the cycles a probe saw: a run
// whose server went on later or changed its pace is not judged; late wake-ups, missed cycles
// and a pace off the nominal rate leave it judged, on the line the cycles kept.
#include "core/tests/SteadyCycles.h"
#include "platform/midi/tests/LoadedLateness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using core::testing::CycleLine;
using core::testing::LineKept;
using core::testing::ProbeCycle;
using midi::testing::LoadedLateness;

constexpr jack_nframes_t kFrames = 256;
constexpr double kUnitsPerFrame = 10'000'000.0 / 48000;
constexpr std::int64_t kSteadyFrames = 6;
constexpr std::size_t kSteadyCycles = 32;

TEST(SteadyCycles, ARunWhoseServerMovedItsCyclesOrItsPaceIsNotJudged) {
  constexpr std::size_t kNone = SIZE_MAX;
  struct Case {
    const char* what;
    double pace;                      // the server's frames a second over the nominal rate
    bool steady;
    std::size_t movedFrom = kNone;    // from this cycle on, the server runs...
    double movedUnits = 0;            // ...its cycles this much later
    double paceFromThere = 0;         // ...or at this pace (0: the same)
    std::size_t missedFrom = kNone;   // the server misses ten cycles from here
    std::size_t lateCycle = kNone;    // a callback that woke two periods late
  };
  const Case cases[] = {
      {"at the nominal rate, late wake-ups", 1.0, true},
      {"0.1 % fast", 1.001, true},
      {"0.1 % slow", 0.999, true},
      {"missed cycles, the next run at their times", 1.001, true, kNone, 0, 0, 150},
      {"one wake-up two periods late", 1.001, true, kNone, 0, 0, kNone, 150},
      {"the cycles go on 2 ms later from the middle", 1.0, false, 200, 20'000},
      {"the cycles go on 2 ms earlier from the middle", 1.0, false, 200, -20'000},
      {"the pace goes from nominal to 0.1 % fast", 1.0, false, 200, 0, 1.001},
      {"the pace goes from nominal to 0.1 % slow", 1.0, false, 200, 0, 0.999},
  };
  constexpr std::size_t kCycles = 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ProbeCycle> cycles;
    std::vector<double> began;  // when each cycle in `cycles` began
    // JACK's frame time wraps at 32 bits during the run.
    const jack_nframes_t firstFrame = 0xFFFF'8000;
    double at = 5'000'000'000.0;
    for (std::size_t i = 0; i < kCycles; ++i) {
      const double pace = i >= c.movedFrom && c.paceFromThere > 0 ? c.paceFromThere : c.pace;
      if (i == c.movedFrom) at += c.movedUnits;
      const bool missed = i >= c.missedFrom && i < c.missedFrom + 10;
      if (!missed) {
        const std::int64_t late = i == c.lateCycle ? 2 * kFrames * 208 : LoadedLateness(i);
        cycles.push_back({firstFrame + static_cast<jack_nframes_t>(i) * kFrames, kFrames, std::llround(at) + late});
        began.push_back(at);
      }
      at += kFrames * kUnitsPerFrame / pace;
    }
    const std::optional<CycleLine> line = LineKept(cycles, kSteadyFrames, kSteadyCycles);
    EXPECT_EQ(line.has_value(), c.steady);
    if (!line || !c.steady) continue;
    EXPECT_NEAR(line->unitsPerFrame * c.pace / kUnitsPerFrame, 1.0, 1e-5) << "the pace measured";
    for (const std::size_t i : {std::size_t{0}, cycles.size() - 1}) {
      const auto off = static_cast<std::int32_t>(line->FrameAt(std::llround(began[i])) - cycles[i].frame);
      EXPECT_LE(std::abs(off), 1) << "frames off where cycle " << i << " began";
    }
  }
}

TEST(SteadyCycles, TooFewCyclesAreNotJudged) {
  std::vector<ProbeCycle> cycles;
  for (std::size_t i = 0; i + 1 < kSteadyCycles; ++i)
    cycles.push_back({static_cast<jack_nframes_t>(i) * kFrames, kFrames, 1'000'000 + std::llround(i * kFrames * kUnitsPerFrame)});
  EXPECT_FALSE(LineKept(cycles, kSteadyFrames, kSteadyCycles).has_value());
}

} // namespace
