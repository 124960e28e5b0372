// The following of the song's time against a fake player (4/4 at 120 beats per minute, 960
// ticks a quarter), a fake clip and a fake system clock: the clip time of a song time, the
// path from a seek to running at the corrected speed, a seek from afar, the stalled clock,
// the transport words, the control clock's advise list and a refused connection.
#include "controls/video/ClipFollower.h"
#include "controls/video/tests/FollowerFakes.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"

#include "platform/sys/Event.h"
#include "platform/sys/Semaphore.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace video {
namespace {

using testing::FakeClip;
using testing::FakePlayer;
using testing::kSecond;
using testing::kTicksPerSecond;

/// A player that cannot convert times.
class PlayerWithoutTimes final : public com::ComObject<com::ConnectionPointContainerImpl> {
  // Both connection points are present but no further interface is, which leaves the time
  // conversion as what Connect misses.
  com::ConnectionPoint<IMPTimeSink> m_time{*this};
  com::ConnectionPoint<IMPNotificationSink> m_notify{*this};
};

// Time stands still until a test writes `now`, and the semaphore handed over is never released, so
// this clock drives no ticks by itself. It only counts the periodic requests made and cancelled.
class FakeSystemClock final : public com::ComObject<IReferenceClock> {
 public:
  HRESULT GetTime(REFERENCE_TIME* time) override {
    *time = now;
    return S_OK;
  }
  HRESULT AdviseTime(REFERENCE_TIME, REFERENCE_TIME, sys::HANDLE, sys::DWORD_PTR*) override { return E_NOTIMPL; }
  HRESULT AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME period, sys::HANDLE, sys::DWORD_PTR* cookie) override {
    periodicPeriod = period;
    ++periodicAdvises;
    *cookie = 77;
    return S_OK;
  }
  HRESULT Unadvise(sys::DWORD_PTR cookie) override {
    // Only the cookie handed out by AdvisePeriodic counts, so a cancel with a wrong cookie shows
    // up as a missing one.
    if (cookie == 77) ++periodicCancels;
    return S_OK;
  }
  // Starts far from 0, so a system time mistaken for a video time would stand out.
  REFERENCE_TIME now = 1000 * kSecond;
  REFERENCE_TIME periodicPeriod = 0;
  int periodicAdvises = 0;
  int periodicCancels = 0;
};

/// Delivers the posts at once, as the window's thread would in order.
class DirectWindow final : public ClipWindow {
 public:
  // Each post is recorded before it is delivered. With `follower` null it is recorded only, which
  // lets a test look at the posted value without the follower acting on it.
  void PostSongTime(LONGLONG time) override {
    songTimes.push_back(time);
    if (follower) follower->OnSongTime(time);
  }
  void PostTransport(bool playing) override {
    transports.push_back(playing);
    if (follower) follower->OnTransport(playing);
  }
  void PostClockStall() override {
    ++stalls;
    if (follower) follower->OnClockStall();
  }
  void PostRate() override {
    if (follower) follower->ApplyRate();
  }
  void Redraw() override {}
  ClipFollower* follower = nullptr;
  std::vector<LONGLONG> songTimes;
  std::vector<bool> transports;
  int stalls = 0;
};

/// A follower connected to the fake player as its own time sink would be.
class Rig {
 public:
  using Sink = testing::FollowerSink;

  // With `deliver` false the window never calls back, so song times and transport changes are
  // recorded but not passed on to the follower.
  explicit Rig(bool deliver = true) {
    if (deliver) window.follower = &follower;
    follower.SetState(kNothingLoaded);
    EXPECT_EQ(follower.Connect(player->Unknown(), static_cast<IMPTimeSink*>(sink.Get())), S_OK);
  }
  // Members are destroyed in reverse order, so the clip, clock, sink and player go before the
  // follower that was handed them; it has to be shut down while they still exist.
  ~Rig() { follower.Shutdown(); }
  void LoadClip(REFERENCE_TIME loopLength = 0) {
    follower.BeginLoad(false);
    follower.EndLoad(&clip, clock.Get(), loopLength);
  }
  /// A song time `seconds` into the song.
  void SongAt(double seconds) { player->SendTime(static_cast<LONGLONG>(seconds * kTicksPerSecond)); }
  /// Runs the clip: a song time seeks, the next settles, the third starts it.
  void RunTo(REFERENCE_TIME position, REFERENCE_TIME song) {
    // The song must be playing first; while it is stopped, a song time seeks but leaves the clip
    // paused.
    player->FireTransport(0x01);
    for (int i = 0; i < 3; ++i) {
      // The first round seeks, so the position is put back before each song time and the follower
      // meets the same gap in every round.
      clip.position = position;
      follower.OnSongTime(song);
    }
  }

  // The window comes first because the follower is constructed with a reference to it and must not
  // outlive it.
  DirectWindow window;
  ClipFollower follower{window};
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  com::ComPtr<Sink> sink = com::MakeObject<Sink>(follower);
  com::ComPtr<FakeSystemClock> clock = com::MakeObject<FakeSystemClock>();
  FakeClip clip;
};

TEST(ClipFollower, SongTimesBecomeClipTimes) {
  struct Case {
    const char* name;
    std::optional<std::string> startTime;
    float scale;
    REFERENCE_TIME loopLength;
    double songSeconds;
    LONGLONG clipTime;
  };
  // Measure 3 begins after two measures of four quarters, 4 s into the song. So 5 s of song is 1 s
  // of clip, or half that at scale 0.5; 29 s is 25 s past the start, which a 10 s loop folds to 5
  // s; 3 s lies before the start and gives 0. The case at 500 s yields 5,000,000,000 units, more
  // than 32 bits hold.
  const Case cases[] = {
      {"1 s after measure 3 in 4/4 at 120", "3:1:0", 1.0f, 0, 5.0, 10'000'000},
      {"a time scale of 0.5 halves it", "3:1:0", 0.5f, 0, 5.0, 5'000'000},
      {"a 10 s loop 25 s after the start", "3:1:0", 1.0f, 10 * kSecond, 29.0, 5 * kSecond},
      {"before the start the clip waits at 0", "3:1:0", 1.0f, 0, 3.0, 0},
      {"the default start is the song's", "1:1:0", 1.0f, 0, 2.5, 25'000'000},
      {"past 2^32 units unchanged", "1:1:0", 1.0f, 0, 500.0, 5'000'000'000},
      {"no start time keeps the last", std::nullopt, 1.0f, 0, 1.0, 10'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh rig for each case, without delivery: only the converted time is of interest, and no
    // start time or scale carries over from the case before.
    Rig rig(false);
    rig.LoadClip(c.loopLength);
    rig.follower.SetStartTime(c.startTime);
    rig.follower.SetTimeScale(c.scale);
    rig.SongAt(c.songSeconds);
    // Has to stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(rig.window.songTimes.size(), 1u);
    EXPECT_EQ(rig.window.songTimes[0], c.clipTime);
  }
  Rig rig(false);
  // The comma sets the start time and then reads it back: two measures are 4 s, or 40,000,000
  // units.
  EXPECT_EQ((rig.follower.SetStartTime("3:1:0"), rig.follower.StartTime()), 40'000'000);
  rig.follower.SetSync(false);
  rig.SongAt(5.0);
  EXPECT_TRUE(rig.window.songTimes.empty()) << "a clip out of sync ignores the song";
}

TEST(ClipFollower, ASettledClipRunsAtTheScaleCorrectedTowardTheSong) {
  struct Case {
    const char* name;
    float scale;
    REFERENCE_TIME behind;  ///< song time minus clip position
    double speed;
  };
  // The correction is added to the scale, not multiplied: in step it is -0.02 at both scales,
  // giving 0.98 and 0.48 (a factor would give 0.49). A lag of 30 ms adds 0.03, while 2 s adds only
  // 0.5. A clip exactly in step is still slowed a little.
  const Case cases[] = {
      {"30 ms behind", 1.0f, 300'000, 1.03},
      {"10 ms behind", 1.0f, 100'000, 1.02},
      {"2 s behind", 1.0f, 20'000'000, 1.5},
      {"in step", 1.0f, 0, 0.98},
      {"30 ms ahead", 1.0f, -300'000, 0.97},
      {"in step at half scale", 0.5f, 0, 0.48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.LoadClip();
    EXPECT_EQ(rig.follower.State(), kPaused);
    rig.follower.SetTimeScale(c.scale);
    const REFERENCE_TIME song = 60 * kSecond;
    rig.player->FireTransport(0x01);
    // A positive `behind` puts the clip earlier than the song, a negative one later.
    rig.clip.position = song - c.behind;
    rig.follower.OnSongTime(song);
    EXPECT_EQ(rig.follower.State(), kSeekDone);
    // Comparing the whole list also proves there was a single seek, and that it aimed at the song
    // time itself, without allowing for the lag.
    EXPECT_EQ(rig.clip.seeks, std::vector<REFERENCE_TIME>{song});
    rig.clip.position = song - c.behind;
    rig.follower.OnSongTime(song);
    EXPECT_EQ(rig.follower.State(), kSeekSettled);
    // The third song time starts the clip; the first one sought and the second one settled it.
    rig.follower.OnSongTime(song);
    EXPECT_EQ(rig.follower.State(), kRunning);
    EXPECT_TRUE(rig.clip.running);
    EXPECT_NEAR(rig.follower.Clock().Line().targetSpeed, c.speed, 1e-6);
    // Speed and target agree at once, so a run begins at the corrected speed instead of gliding
    // there by tenths over many ticks.
    EXPECT_NEAR(rig.follower.Clock().Line().speed, c.speed, 1e-6);
    EXPECT_NEAR(rig.clip.rate, c.speed, 1e-6) << "the clip's player follows the clock";
    EXPECT_EQ(rig.clock->periodicAdvises, 1);
    // 10,000 units are 1 ms, the period of the ticks asked of the system clock.
    EXPECT_EQ(rig.clock->periodicPeriod, 10'000);
  }
}

TEST(ClipFollower, AClipFarFromTheSongSeeksAndRunsAgainAfterTwoSongTimes) {
  Rig rig;
  rig.LoadClip();
  rig.RunTo(10 * kSecond, 10 * kSecond);
  ASSERT_EQ(rig.follower.State(), kRunning);
  rig.clip.position = 10 * kSecond;
  // The clip stands at 10 s and the song jumps to 160 s; a gap of 150 s is closed by a seek, not
  // by a change of speed.
  rig.follower.OnSongTime(160 * kSecond);
  EXPECT_EQ(rig.follower.State(), kSeekDone);
  EXPECT_EQ(rig.clip.seeks.back(), 160 * kSecond);
  // After the seek the error reads 0 rather than the 150 s that caused it.
  EXPECT_EQ(rig.follower.LastError(), 0.0);
  rig.follower.OnSongTime(160 * kSecond);
  EXPECT_EQ(rig.follower.State(), kSeekSettled);
  rig.follower.OnSongTime(160 * kSecond);
  EXPECT_EQ(rig.follower.State(), kRunning);
}

TEST(ClipFollower, ElevenSecondsWithoutASongTimePauseTheClipOnce) {
  Rig rig;
  rig.LoadClip();
  rig.RunTo(10 * kSecond, 10 * kSecond);
  ASSERT_EQ(rig.follower.State(), kRunning);
  // A tick 1 ms after the last song time must not count as a stall; the one 11 s later must. The
  // exact limit between them is not pinned here.
  rig.clock->now += kUnitsPerMillisecond;
  rig.follower.ClockTick();
  EXPECT_EQ(rig.follower.State(), kRunning);
  EXPECT_EQ(rig.window.stalls, 0);
  rig.clock->now += 11 * kSecond;
  rig.follower.ClockTick();
  EXPECT_EQ(rig.window.stalls, 1);
  // The window delivers the stall post within ClockTick, so the pause can be checked straight
  // away.
  EXPECT_EQ(rig.follower.State(), kPaused);
  EXPECT_FALSE(rig.clip.running);
  // Counts only if the follower cancelled with the cookie it was given, so pausing ends the very
  // request that the run had made.
  EXPECT_EQ(rig.clock->periodicCancels, 1);
  EXPECT_FALSE(rig.follower.PeriodicAdviseActive());
}

TEST(ClipFollower, TransportWordsTellWhetherTheSongPlays) {
  struct Case {
    DWORD word;
    bool playing;
  };
  // Either of the two lowest bits, or both, means playing; 0x11 differs from 0x01 only by 0x10,
  // and that is enough to make it not playing.
  const Case cases[] = {{0x11, false}, {0x01, true}, {0x03, true}, {0x02, true}, {0x00, false}, {0x20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Rig rig;
    rig.player->FireTransport(c.word);
    ASSERT_EQ(rig.window.transports.size(), 1u);
    EXPECT_EQ(rig.window.transports[0], c.playing);
    EXPECT_EQ(rig.follower.SongPlaying(), c.playing);
    // The same word now comes from the player's own state, which a new connection reads, instead
    // of from a notification.
    rig.player->transport = c.word;
    ASSERT_EQ(rig.follower.Connect(rig.player->Unknown(), static_cast<IMPTimeSink*>(rig.sink.Get())), S_OK);
    EXPECT_EQ(rig.follower.SongPlaying(), c.playing) << "read at connection";
  }
}

TEST(ClipFollower, TheSongStoppingPausesARunningClip) {
  Rig rig;
  rig.LoadClip();
  rig.RunTo(10 * kSecond, 10 * kSecond);
  ASSERT_EQ(rig.follower.State(), kRunning);
  rig.player->FireTransport(0x00);
  EXPECT_EQ(rig.follower.State(), kPaused);
  EXPECT_FALSE(rig.clip.running);
  // A song time while stopped seeks and stays paused.
  rig.follower.OnSongTime(12 * kSecond);
  EXPECT_EQ(rig.follower.State(), kPaused);
  // The clip still follows the song's position while stopped, so its picture matches where the
  // song stands.
  EXPECT_EQ(rig.clip.seeks.back(), 12 * kSecond);
}

TEST(ClipFollower, ARunThatFailsPausesAndStops) {
  Rig rig;
  rig.LoadClip();
  // Must be set before RunTo, whose third song time is the one that tries to run the clip.
  rig.clip.runWorks = false;
  rig.RunTo(10 * kSecond, 10 * kSecond);
  EXPECT_EQ(rig.follower.State(), kPaused);
  EXPECT_TRUE(rig.clip.stopped);
}

TEST(ClipFollower, ALoopingClipStartsAgainAtItsEnd) {
  Rig rig;
  rig.LoadClip(4 * kSecond);
  rig.RunTo(1 * kSecond, 1 * kSecond);
  // Puts the clip at the end of its 4 s loop before the completion is reported.
  rig.clip.position = 4 * kSecond;
  rig.follower.OnCompleted(true);
  // The restart is an ordinary seek to 0, so the clip passes through the seek states again rather
  // than counting as running at once.
  EXPECT_EQ(rig.follower.State(), kSeekDone);
  EXPECT_EQ(rig.clip.seeks.back(), 0);
}

TEST(ClipFollower, WithoutSyncTheClipRunsFreelyAfterItsLoad) {
  Rig rig;
  // Switched off before the load, because the end of the load already starts the clip: no song
  // time or transport word is sent in this test.
  rig.follower.SetSync(false);
  rig.LoadClip();
  EXPECT_EQ(rig.follower.State(), kRunning);
  EXPECT_TRUE(rig.clip.running);
  EXPECT_EQ(rig.clock->periodicAdvises, 0) << "the clock thread sleeps";
}

TEST(ClipFollower, APlayerWithoutTimeConversionIsRefusedAndNothingKept) {
  DirectWindow window;
  ClipFollower follower(window);
  com::ComPtr<PlayerWithoutTimes> player = com::MakeObject<PlayerWithoutTimes>();
  com::ComPtr<Rig::Sink> sink = com::MakeObject<Rig::Sink>(follower);
  EXPECT_EQ(follower.Connect(player.Get(), static_cast<IMPTimeSink*>(sink.Get())), E_FAIL);
  // The refusal leaves no half-made connection behind.
  EXPECT_FALSE(follower.Connected());
}

TEST(VideoClock, AdviseRequestsFireInOrderAndUnadviseAnswersSFalse) {
  // Built without a wake event and ticked only by the test, so the video time of each firing is
  // known exactly.
  VideoClock clock;
  // Manual reset keeps the event set after it fires, so IsSet can be asked later.
  sys::Event event(sys::EventReset::Manual);
  sys::Semaphore semaphore(0, 20);
  sys::DWORD_PTR first = 0, second = 0;
  EXPECT_EQ(clock.AdviseTime(0, 100, &event, &first), S_FALSE) << "without a system clock";
  com::ComPtr<FakeSystemClock> system = com::MakeObject<FakeSystemClock>();
  system->now = 5000;
  clock.SetSystemClock(system.Get());
  // From here video time is system time minus 5000, at speed 1.
  clock.Start(5000, 0, 1.0);
  ASSERT_EQ(clock.AdviseTime(0, 100, &event, &first), S_OK);
  ASSERT_EQ(clock.AdvisePeriodic(50, 40, &semaphore, &second), S_OK);
  // Consecutive cookies also show that the call refused above used up none between these two.
  EXPECT_EQ(second, first + 1);
  // The answer is the same for a known cookie, so only the count tells whether a request was
  // removed.
  EXPECT_EQ(clock.Unadvise(999), S_FALSE);
  EXPECT_EQ(clock.AdviseCount(), 2u);

  // At video time 60 the periodic request due at 50 releases once and moves to 90; the event due
  // at 100 waits.
  EXPECT_EQ(clock.Tick(5060), 60);
  EXPECT_FALSE(event.IsSet());
  EXPECT_EQ(semaphore.Count(), 1);
  // At video time 110 both are due: the event fires and its request is erased, while the periodic
  // one releases again and moves to 130.
  clock.Tick(5110);
  EXPECT_TRUE(event.IsSet());
  EXPECT_EQ(semaphore.Count(), 2);
  EXPECT_EQ(clock.AdviseCount(), 1u) << "a one-shot request goes when it fired";
  EXPECT_EQ(clock.Unadvise(second), S_FALSE);
  EXPECT_EQ(clock.AdviseCount(), 0u);
}

TEST(VideoClock, TheSpeedMovesATenthTowardTheTargetEachTickAndNeverBelowATenth) {
  VideoClock clock;
  com::ComPtr<FakeSystemClock> system = com::MakeObject<FakeSystemClock>();
  clock.SetSystemClock(system.Get());
  clock.Start(0, 0, 1.0);
  clock.SetTargetSpeed(2.0);
  clock.Tick(10'000);
  // One tenth of 2.0 plus nine tenths of 1.0.
  EXPECT_NEAR(clock.Line().speed, 1.1, 1e-12);
  EXPECT_EQ(clock.Line().videoBase, 10'000) << "the tick's video time is on the old line";
  // The new speed counts only from the rebase: 10,000 units x 1.1 on top of the base of 10,000.
  EXPECT_EQ(clock.Scale(20'000), 21'000);
  clock.Start(0, 0, -3.0);
  // Both speeds are raised to 0.1 before use, so one unit gives 0.1, truncated to 0, and the base
  // pair becomes (1, 0).
  clock.Tick(1);
  EXPECT_NEAR(clock.Line().targetSpeed, VideoClock::kMinimumSpeed, 1e-12);
  EXPECT_NEAR(clock.Line().speed, VideoClock::kMinimumSpeed, 1e-12);
  REFERENCE_TIME now = 0;
  // GetTime asks the system clock, whereas Tick uses the time it is passed, so the fake's time
  // must be set here.
  system->now = 101;
  EXPECT_EQ(clock.GetTime(&now), S_OK);
  EXPECT_EQ(now, 10) << "100 units after the rebase at a tenth of the speed";
}

} // namespace
} // namespace video
