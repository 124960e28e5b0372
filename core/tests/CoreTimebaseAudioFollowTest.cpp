// The timebase following the audio device's sample clock, on a virtual clock: on a steady
// stream the song runs at its tempo, whether the follow was switched on before the clock
// timer started (as the program does) or after it, from a fresh report or an older one, or
// the timer was stopped for a while.
#include "core/CoreTimebase.h"
#include "core/tests/CoreRig.h"

#include <gtest/gtest.h>

namespace {

using core::testing::CoreRig;

constexpr DWORD kSyncIntervalMs = 50;

/// What the sample clock of a stream at exactly 44100 Hz, without drift, reports at `nowMs`.
core::CoreStreamPosition SteadyStream(DWORD nowMs) { return {nowMs, 44100, 44100, 0}; }

/// Runs the clock for `ms` in 4 ms ticks, the sample clock reporting once per sync interval.
void RunFollowing(CoreRig& rig, DWORD ms) {
  for (DWORD t = 0; t < ms; t += 4) {
    rig.Run(1);
    const DWORD now = rig.clock.NowMs();
    if (now % kSyncIntervalMs < 4) rig.engines->timebase.FollowAudio(SteadyStream(now));
  }
}

/// Switches the follow on from the sample clock's last report, made `reportAgeMs` ago.
void FollowTheStream(CoreRig& rig, DWORD reportAgeMs = 0) {
  rig.engines->timebase.AlignToAudio(SteadyStream(rig.clock.NowMs() - reportAgeMs), kSyncIntervalMs);
  rig.engines->timebase.SetAudioClockSync(1);
}

TEST(CoreTimebaseAudioFollow, TheSongRunsAtItsTempoOnASteadyStream) {
  const struct {
    const char* name;
    void (*prepare)(CoreRig&);
  } cases[] = {
      {"follow switched on, then the clock started",
       [](CoreRig& rig) {
         FollowTheStream(rig);
         rig.clock.Advance(30);
         rig.StartClock();
       }},
      {"clock started, then the follow switched on",
       [](CoreRig& rig) {
         rig.StartClock();
         RunFollowing(rig, 100);
         FollowTheStream(rig);
       }},
      {"follow switched on from a report 40 ms old",
       [](CoreRig& rig) {
         rig.StartClock();
         RunFollowing(rig, 100);
         FollowTheStream(rig, 40);
       }},
      {"clock stopped for three seconds and started again",
       [](CoreRig& rig) {
         FollowTheStream(rig);
         rig.StartClock();
         RunFollowing(rig, 100);
         rig.engines->timebase.StopClock();
         rig.clock.Advance(3000);
         rig.StartClock();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreRig rig;
    c.prepare(rig);
    ASSERT_TRUE(rig.engines->timebase.TransportCommand(1, 0));
    RunFollowing(rig, 500);
    const core::CoreTimebase& timebase = rig.engines->timebase;
    // 500 ms at 500000 microseconds per quarter and 960 ticks per quarter.
    EXPECT_NEAR(timebase.ClockTicks(), 960, 10);
    EXPECT_NEAR(timebase.SongTime(), 500 * 10000, 5 * 10000);
    EXPECT_NEAR(timebase.CurrentAudioRate(), 44100, 441) << "no correction beyond 1 %";
  }
}

} // namespace
