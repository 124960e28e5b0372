// The sample clock: ignored repeats and steps back, the base time before the first frame, the plain window
// estimate during the first 128 observations and 1/64 steps after, and convergence on the
// true rate of a jittery stream.
#include "core/audio/CoreAudioClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace core::audio {

namespace {

// A clock fed a stream of exactly `rate` frames per second every 10 ms from time 1000.
struct SteadyStream {
  explicit SteadyStream(std::uint32_t nominal) {
    clock.Init(nominal);
    clock.Start(1000);
  }
  int Observe(std::uint32_t ms, std::uint32_t rate) {
    return clock.Update(1000 + ms, static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms) * rate / 1000));
  }
  CoreAudioClock clock;
};

} // namespace

TEST(CoreAudioClock, SameTimeTwiceReturnsZeroAndChangesNothing) {
  SteadyStream stream(44100);
  ASSERT_EQ(stream.Observe(10, 44100), 1);
  ASSERT_EQ(stream.Observe(20, 44100), 1);
  const CoreStreamPosition before = stream.clock.GetState();
  const std::uint32_t mapped = stream.clock.SampleToTime(1000);
  EXPECT_EQ(stream.clock.Update(1020, 900), 0);
  const CoreStreamPosition after = stream.clock.GetState();
  EXPECT_EQ(after.updateTimeMs, before.updateTimeMs);
  EXPECT_EQ(after.measuredRate, before.measuredRate);
  EXPECT_EQ(after.driftMs, before.driftMs);
  EXPECT_EQ(stream.clock.SampleToTime(1000), mapped);
  EXPECT_EQ(stream.clock.Update(1030, 30 * 441 / 10), 1) << "the next time is taken again";
}

TEST(CoreAudioClock, ATimeOrPositionBehindTheLastIsIgnored) {
  struct Case {
    const char* what;
    std::uint32_t timeMs;
    std::uint32_t position;
  };
  for (const Case c : {Case{"a time 1 ms back", 1199, 200 * 441 / 10 + 441},
                       Case{"a time 40 ms back", 1160, 200 * 441 / 10 + 441},
                       Case{"a position 1 frame back", 1210, 200 * 441 / 10 - 1}}) {
    SCOPED_TRACE(c.what);
    SteadyStream stream(44100);
    for (std::uint32_t i = 1; i <= 20; ++i) ASSERT_EQ(stream.Observe(10 * i, 44100), 1);
    const CoreStreamPosition before = stream.clock.GetState();
    EXPECT_EQ(stream.clock.Update(c.timeMs, c.position), 0);
    const CoreStreamPosition after = stream.clock.GetState();
    EXPECT_EQ(after.updateTimeMs, before.updateTimeMs);
    EXPECT_EQ(after.measuredRate, before.measuredRate);
    // The stream goes on from the last observation taken, and the estimate stays the rate.
    for (std::uint32_t i = 21; i <= 40; ++i) ASSERT_EQ(stream.Observe(10 * i, 44100), 1);
    EXPECT_NEAR(stream.clock.GetState().measuredRate, 44100, 1);
    EXPECT_NEAR(stream.clock.GetState().driftMs, 0, 1);
  }
}

TEST(CoreAudioClock, PositionZeroMovesTheBaseTime) {
  CoreAudioClock clock;
  ASSERT_TRUE(clock.Init(48000));
  clock.Start(500);
  EXPECT_EQ(clock.Update(700, 0), 1);
  EXPECT_EQ(clock.GetState().updateTimeMs, 700u);
  EXPECT_EQ(clock.SampleToTime(0), 700u);
  // From the moved base, 480 frames in 10 ms is the nominal rate with no drift.
  EXPECT_EQ(clock.Update(710, 480), 1);
  EXPECT_EQ(clock.GetState().measuredRate, 48000);
  EXPECT_EQ(clock.GetState().driftMs, 0);
}

TEST(CoreAudioClock, PlainWindowEstimateThenStepsOf1Over64) {
  SteadyStream stream(44100);
  std::uint32_t ms = 0;
  std::uint32_t frames = 0;
  auto feed = [&](int observations, std::uint32_t framesPer10Ms) {
    for (int i = 0; i < observations; ++i) {
      ms += 10;
      frames += framesPer10Ms;
      stream.clock.Update(1000 + ms, frames);
    }
    return static_cast<std::uint32_t>(stream.clock.GetState().measuredRate);
  };
  EXPECT_EQ(feed(100, 440), 44000u) << "within the first 128 observations: the window estimate";
  feed(400, 440);
  // The stream speeds up to 45000 Hz. Once the window holds only the new rate, the measured
  // rate closes 1/64 of its distance to it per observation: 64 observations leave
  // (63/64)^64 = 0.366 of the distance.
  const std::uint32_t before = feed(128, 450);
  ASSERT_LT(before, 45000u);
  const std::uint32_t after = feed(64, 450);
  const double left = (45000.0 - after) / (45000.0 - before);
  EXPECT_NEAR(left, 0.366, 0.02);
  EXPECT_NEAR(feed(1000, 450), 45000u, 1) << "the integer steps settle within 1 Hz";
}

TEST(CoreAudioClock, JitteryStreamConvergesOnItsRate) {
  struct Case {
    std::uint32_t nominal;
    std::uint32_t actual;
  };
  for (const Case c : {Case{44100, 44150}, Case{48000, 47980}, Case{96000, 96000}}) {
    SCOPED_TRACE(c.actual);
    CoreAudioClock clock;
    ASSERT_TRUE(clock.Init(c.nominal));
    clock.Start(0);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitter(-3, 3);
    for (std::uint32_t i = 1; i <= 3000; ++i) {
      const std::uint32_t trueMs = 50 * i;
      const std::uint32_t seenMs = trueMs + static_cast<std::uint32_t>(jitter(random));
      clock.Update(seenMs, static_cast<std::uint32_t>(static_cast<std::uint64_t>(trueMs) * c.actual / 1000));
    }
    const CoreStreamPosition state = clock.GetState();
    EXPECT_EQ(state.nominalRate, static_cast<LONG>(c.nominal));
    EXPECT_NEAR(state.measuredRate, static_cast<LONG>(c.actual), 3);
  }
}

TEST(CoreAudioClock, SampleToTimeMapsFramesAtTheMeasuredRate) {
  SteadyStream stream(44100);
  for (std::uint32_t i = 1; i <= 20; ++i) stream.Observe(10 * i, 44100);
  const CoreStreamPosition state = stream.clock.GetState();
  EXPECT_EQ(stream.clock.SampleToTime(200 * 441 / 10 + 4410), state.updateTimeMs + 100);
  EXPECT_EQ(stream.clock.SampleToTime(200 * 441 / 10 - 441), state.updateTimeMs - 10)
      << "a block a little behind the reference maps a little earlier";
}

} // namespace core::audio
