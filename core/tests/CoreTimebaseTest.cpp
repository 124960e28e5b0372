// The timebase on a virtual clock: tick arithmetic, catching up after a late timer, tempo and
// resolution limits, MIDI Time Code and MIDI clock input, and the MIDI clock output.
#include "core/CoreTimebase.h"
#include "core/TimeCode.h"
#include "core/tests/CoreRig.h"
#include "platform/rt/RealTimeScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>

namespace {

using core::CorePosition;
using core::CoreSyncSettings;
using core::testing::CoreRig;
namespace timecode = core::timecode;

// The sync position moves on with each timer tick even while the transport is stopped, so the
// tests can read it before any start. ClockTicks() is the count that belongs to the running song.
LONG SyncTicks(CoreRig& rig) {
  CorePosition position;
  rig.engines->timebase.GetSyncPosition(position);
  return position.ticks;
}

LONGLONG SyncTime(CoreRig& rig) {
  CorePosition position;
  rig.engines->timebase.GetSyncPosition(position);
  return position.time100ns;
}

// At the default 500000 microseconds per quarter and 960 ticks per quarter, 4 ms are 4 * 960 / 500
// = 7.68 ticks. Dropping the fraction on each pass would give 25 * 7 = 175 ticks after 100 ms;
// carrying it gives exactly 192.
TEST(CoreTimebase, TwentyFiveTicksOfFourMsGiveOneHundredNinetyTwoTicks) {
  CoreRig rig;
  rig.StartClock();
  rig.Run(1);
  EXPECT_EQ(SyncTicks(rig), 7) << "7.68 ticks, the rest carried";
  rig.Run(24);
  EXPECT_EQ(SyncTicks(rig), 192);
  EXPECT_EQ(SyncTime(rig), 100 * 10000);

  // The start falls between two timer ticks, and the 25 passes after it give the full 192 ticks,
  // so starting costs the song no pass.
  ASSERT_TRUE(rig.engines->timebase.TransportCommand(1, 0));
  rig.Run(25);
  EXPECT_EQ(rig.engines->timebase.ClockTicks(), 192) << "the running clock counts the same";
}

// Advance() moves the time without a timer tick, so the first Tick() finds 120 ms outstanding. It
// takes 50, the next takes 50, the third the remaining 20. The fourth has nothing left to take and
// must leave the position alone.
TEST(CoreTimebase, LateTimerCatchesUpByFiftyMsPerTick) {
  CoreRig rig;
  rig.StartClock();
  rig.clock.Advance(120);
  const LONGLONG expected[] = {50, 100, 120, 120};
  for (LONGLONG ms : expected) {
    rig.clock.Tick();
    EXPECT_EQ(SyncTime(rig), ms * 10000);
  }
}

// Resolution is held to 24 to 960 ticks per quarter. A quarter has 24 MIDI clocks, so ticks per
// clock is the resolution divided by 24: 480 / 24 = 20. The lower limit of 24 keeps that quotient
// at 1 or more.
TEST(CoreTimebase, ResolutionIsClampedAndSetsTicksPerClock) {
  CoreRig rig;
  const struct {
    LONG asked, resolution, perClock;
  } cases[] = {{10, 24, 1}, {2000, 960, 40}, {480, 480, 20}};
  for (const auto& c : cases) {
    rig.engines->timebase.SetClockResolution(c.asked);
    EXPECT_EQ(rig.engines->timebase.Resolution(), c.resolution);
    EXPECT_EQ(rig.engines->timebase.TicksPerClock(), c.perClock);
  }
}

// Tempo is in microseconds per quarter, so a smaller number is faster: the floor of 200000 is 300
// beats per minute. A value above the floor, such as 600000 (100 beats per minute), is kept as
// given.
TEST(CoreTimebase, TempoBelowTwoHundredThousandMicrosecondsIsRaised) {
  CoreRig rig;
  rig.engines->timebase.SetTempo(100000);
  EXPECT_EQ(rig.engines->timebase.Tempo(), 200000);
  rig.engines->timebase.SetTempo(600000);
  EXPECT_EQ(rig.engines->timebase.Tempo(), 600000);
}

// The state word reads 16 with the clock timer on and the transport stopped, and bit 0 is added
// once the song is started. The top bit is the record marker: command 4 sets it, command 5 clears
// it, and it combines with either state.
TEST(CoreTimebase, SyncStateAndRecordMarker) {
  CoreRig rig;
  core::CoreTimebase& timebase = rig.engines->timebase;
  rig.StartClock();
  EXPECT_EQ(timebase.SyncState(), 16u);
  timebase.TransportCommand(4, 0);
  EXPECT_EQ(timebase.SyncState(), 0x80000010u);
  timebase.TransportCommand(5, 0);
  timebase.TransportCommand(1, 0);
  rig.Run(1);
  EXPECT_EQ(timebase.SyncState(), 17u);
  rig.engines->out.SetTrackStates(1, std::vector<DWORD>{0}.data());
  // The event goes to track 0, the one track set up in the line above, and its command takes
  // effect in the tick pass that follows.
  rig.Schedule(0, 0, 0, 0, 0x01);
  rig.Run(1);
  EXPECT_EQ(timebase.SyncState(), 0x80000011u) << "a scheduled marker command";
  timebase.TransportCommand(0, 0);
  EXPECT_EQ(timebase.SyncState(), 16u) << "stop clears the marker";
  EXPECT_FALSE(timebase.TransportCommand(8, 0));
}

// Runs `work` on another thread while this one holds the timebase lock, as an audio block does
// while a command of the interface runs; nullopt when `work` had not ended after 5 s (it waited
// for the lock). The lock is released before the thread is joined.
template <class Work>
auto WhileACommandHoldsTheLock(core::CoreTimebase& timebase, Work work) -> std::optional<decltype(work())> {
  // Declared before the lock so that it is destroyed after it: the destructor of a future from
  // std::async waits for its thread. In the other order a worker still waiting for the lock would
  // never end, and the timeout return would hang.
  std::future<decltype(work())> done;
  const auto held = timebase.Exclude();
  // The launch policy is needed: a deferred task would run in this thread, and wait_for would
  // report it as deferred, not ready.
  done = std::async(std::launch::async, work);
  if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return std::nullopt;
  return done.get();
}

TEST(CoreTimebase, TheSyncStateIsReadWhileACommandHoldsTheLock) {
  CoreRig rig;
  core::CoreTimebase& timebase = rig.engines->timebase;
  rig.StartClock();
  ASSERT_TRUE(timebase.TransportCommand(1, 0));
  rig.Run(1);
  const std::optional<DWORD> state = WhileACommandHoldsTheLock(timebase, [&] { return timebase.SyncState(); });
  // An empty optional must end the test here, since the next line dereferences it.
  ASSERT_TRUE(state) << "the audio block would wait for the command";
  EXPECT_EQ(*state, 17u);
}

// With the lock held, the start cannot be applied in the block. The command still returns true,
// State() stays stopped, and SyncState() already counts the pending start. The lock is free again
// once the helper returns, so the next timer tick can take the start up.
TEST(CoreTimebase, AStartInARealTimeScopeWaitsForTheNextTickWhenTheLockIsHeld) {
  CoreRig rig;
  core::CoreTimebase& timebase = rig.engines->timebase;
  rig.StartClock();
  DWORD stateMeanwhile = 0, syncMeanwhile = 0;
  const std::optional<bool> started = WhileACommandHoldsTheLock(timebase, [&] {
    rt::RealTimeScope block;
    const bool result = timebase.TransportCommand(1, 0);
    stateMeanwhile = timebase.State();
    syncMeanwhile = timebase.SyncState();
    return result;
  });
  ASSERT_TRUE(started) << "the audio block waited for the lock";
  EXPECT_TRUE(*started);
  EXPECT_EQ(stateMeanwhile, core::kStateStopped) << "not started under the lock";
  EXPECT_EQ(syncMeanwhile, 17u) << "the start is kept, so the next block plays on";
  rig.Run(1);
  EXPECT_EQ(timebase.State(), core::kStateRunning) << "the next tick applied the start";
  rig.Run(1);
  EXPECT_GT(timebase.ClockTicks(), 0);

  // With the lock free the start runs at once, in the block.
  timebase.TransportCommand(0, 0);
  ASSERT_EQ(timebase.State(), core::kStateStopped);
  {
    // The braces end the real-time scope right after the command. The state is then Starting, not
    // Running, because no timer tick has passed yet.
    rt::RealTimeScope block;
    EXPECT_TRUE(timebase.TransportCommand(1, 0));
  }
  EXPECT_EQ(timebase.State(), core::kStateStarting);
}

// A start put off by a held lock must not overtake a later command. The stop shows in SyncState()
// at once, without a tick, and the two passes afterwards would reveal a pending start that had
// been left behind.
TEST(CoreTimebase, ACommandAfterADeferredStartRunsAfterIt) {
  CoreRig rig;
  core::CoreTimebase& timebase = rig.engines->timebase;
  rig.StartClock();
  ASSERT_TRUE(WhileACommandHoldsTheLock(timebase, [&] {
    rt::RealTimeScope block;
    return timebase.TransportCommand(1, 0);
  }));
  timebase.TransportCommand(0, 0);
  EXPECT_EQ(timebase.SyncState(), 16u) << "the stop came after the start and stopped it";
  rig.Run(2);
  EXPECT_EQ(timebase.State(), core::kStateStopped) << "the start did not run again";
}

TEST(CoreTimebase, StartDelayAndArmedStartWaitForTheirTime) {
  CoreRig rig;
  core::CoreTimebase& timebase = rig.engines->timebase;
  rig.StartClock();
  // The second argument is the delay in units of 100 ns: 100 * 10000 is 100 ms. After 26 passes
  // 104 ms have gone by, and the 4 ms beyond the delay give 7.68 ticks, read as 7.
  timebase.TransportCommand(1, 100 * 10000);
  rig.Run(24);
  EXPECT_EQ(timebase.ClockTicks(), 0) << "96 ms of a 100 ms delay";
  rig.Run(2);
  EXPECT_EQ(timebase.State(), core::kStateRunning);
  EXPECT_EQ(timebase.ClockTicks(), 7) << "4 ms past the delay";

  timebase.TransportCommand(0, 0);
  rig.engines->out.SetTrackStates(1, std::vector<DWORD>{0}.data());
  timebase.TransportCommand(2, 0);
  rig.Run(2);
  EXPECT_EQ(timebase.State(), core::kStateArmed);
  EXPECT_EQ(timebase.ClockTicks(), 0) << "armed: events play, the clock stands";
  // Scheduled events are still carried out in the armed state, which is how this command can reach
  // the clock and set it going.
  rig.Schedule(0, 0, 0, 0, 0x20);
  rig.Run(1);
  EXPECT_EQ(timebase.State(), core::kStateRunning) << "the go command";
}

TEST(CoreTimebase, AnchorSetsTheSongTimeAtItsTick) {
  CoreRig rig;
  rig.StartClock();
  rig.engines->out.SetTrackStates(1, std::vector<DWORD>{0}.data());
  rig.engines->timebase.TransportCommand(1, 0);
  rig.Run(1);
  // The anchor's 64-bit song time travels split in two: the low 32 bits in the event's length, the
  // high 32 bits in its data pointer. That pointer is just the number 3 here and must not be
  // dereferenced. The upper bound below, 40000 units of 100 ns, is one 4 ms timer tick.
  const std::uint64_t reference = (std::uint64_t{3} << 32) | 1000;
  core::CoreMidiEvent anchor;
  anchor.message = 0x21;
  anchor.length = 1000;
  anchor.data = reinterpret_cast<const BYTE*>(std::uintptr_t{3});
  ASSERT_TRUE(rig.engines->out.Schedule(anchor, false));
  rig.Run(1);
  const std::int64_t songTime = rig.engines->timebase.SongTime();
  EXPECT_GE(songTime, static_cast<std::int64_t>(reference));
  EXPECT_LT(songTime, static_cast<std::int64_t>(reference) + 40000) << "within one tick";
  EXPECT_EQ(rig.engines->timebase.TimeCodeTime(), songTime) << "the time code follows (offset 0)";
}

// Sends the quarter frames of `groups` consecutive frame words from `word` (each word two
// frames after the last), then piece 0 of the next.
void SendQuarterFrames(midi::MidiOutput& output, DWORD word, int groups) {
  // The last round sends one message only, so one group makes 8 + 1 = 9 messages. Each data byte
  // has the piece number in its high four bits and four bits of the word, lowest first, in its low
  // ones: for 10 seconds, piece 2 is 0x2A.
  for (int g = 0; g <= groups; ++g) {
    const DWORD w = timecode::AddFrames(word, 2 * g);
    for (int piece = 0; piece < (g == groups ? 1 : 8); ++piece) {
      const BYTE data = static_cast<BYTE>(piece * 16 + ((w >> (4 * piece)) & 0xF));
      output.SendShort(core::ShortMessage(0xF1, data));
    }
  }
}

CoreSyncSettings TimeCodeIn(LONG port, DWORD offsetWord) {
  CoreSyncSettings settings;
  settings.syncSource = core::kSourceTimeCode;
  settings.syncInPort = port;
  settings.offsetWord = offsetWord;
  return settings;
}

TEST(CoreTimebase, QuarterFramesLockTheClockAndALostPieceIsReported) {
  CoreRig rig;
  midi::MidiOutput& sender = rig.OpenInput(1);
  const DWORD start = timecode::PackWord(1, 0, 10, 0, 1);
  ASSERT_TRUE(rig.engines->SetSyncSettings(TimeCodeIn(1, timecode::PackWord(1, 0, 0, 0, 1))));
  rig.StartClock();
  SendQuarterFrames(sender, start, 1);
  rig.Flush();
  rig.Run(1);
  EXPECT_EQ(rig.engines->timebase.State(), core::kStateLocked) << "ten seconds after the offset";
  EXPECT_EQ(rig.engines->timebase.SongTime(), 10 * timecode::kUnitsPerSecond);

  core::CoreMidiEvent event;
  ASSERT_TRUE(rig.engines->in.Read(event));
  EXPECT_EQ(core::StatusOf(event.message), 0x10) << "quarter frames themselves are not queued";
  EXPECT_EQ(event.length, start) << "the full time code word";
  EXPECT_EQ(event.port, 1);
  rig.engines->in.Release();
  EXPECT_FALSE(rig.engines->in.Read(event));

  sender.SendShort(core::ShortMessage(0xF1, 0x30)); // piece 3 after piece 0
  rig.Flush();
  // No timer tick is run before this read: the report is queued when the message arrives.
  ASSERT_TRUE(rig.engines->in.Read(event));
  EXPECT_EQ(core::StatusOf(event.message), 0x11);
}

// An offset of 00:30 is moved on by 24 hours, which puts 23:45 three quarters of an hour before
// the song start. Left at 00:30, the same time code would lie 23 hours and 15 minutes into the
// song.
TEST(CoreTimebase, OffsetUnderAnHourLiesOnTheNextDay) {
  CoreRig rig;
  midi::MidiOutput& sender = rig.OpenInput(1);
  ASSERT_TRUE(rig.engines->SetSyncSettings(TimeCodeIn(1, timecode::PackWord(0, 30, 0, 0, 0))));
  EXPECT_EQ(rig.engines->timebase.OffsetFrames100(), (24LL * 3600 + 30 * 60) * 24 * 100)
      << "kept as 24:30:00:00";
  rig.StartClock();
  SendQuarterFrames(sender, timecode::PackWord(23, 45, 0, 0, 0), 1);
  rig.Flush();
  rig.Run(1);
  EXPECT_EQ(rig.engines->timebase.State(), core::kStateBeforeOffset)
      << "23:45 lies before the song start";
  EXPECT_EQ(rig.engines->timebase.SongTime(), 0);
}

// The 2000 ms gap is too long to count as a clock interval and leaves the tempo alone. The first
// 20 ms interval changes nothing either; the second gives 20 ms * 24 clocks = 480000 microseconds
// per quarter.
TEST(CoreTimebase, MidiClocksGiveTheirTempoFromTheSecondShortInterval) {
  CoreRig rig;
  midi::MidiOutput& sender = rig.OpenInput(1);
  CoreSyncSettings settings;
  settings.syncSource = core::kSourceMidiClock;
  settings.syncInPort = 1;
  ASSERT_TRUE(rig.engines->SetSyncSettings(settings));
  const struct {
    DWORD at;
    LONG tempo;
  } clocks[] = {{1000, 500000}, {3000, 500000}, {3020, 500000}, {3040, 480000}, {3060, 480000}};
  for (const auto& c : clocks) {
    rig.clock.SetNow(c.at);
    sender.SendShort(0xF8);
    // Each clock has to arrive before the virtual time moves on and before the tempo is read. The
    // clock timer is not started, so the tempo comes from the arrivals alone.
    rig.Flush();
    EXPECT_EQ(rig.engines->timebase.Tempo(), c.tempo) << "clock at " << c.at;
  }
  core::CoreMidiEvent event;
  EXPECT_FALSE(rig.engines->in.Read(event)) << "timing clocks are not queued";
  sender.SendShort(0xFA);
  rig.Flush();
  ASSERT_TRUE(rig.engines->in.Read(event)) << "Start is";
  EXPECT_EQ(event.message, 0xFAu);
}

CoreSyncSettings ClockOut(LONG port) {
  CoreSyncSettings settings;
  settings.syncOutput = core::kOutputMidiClock;
  settings.syncOutPort = port;
  return settings;
}

TEST(CoreTimebase, MidiClockOutputSendsAClockEveryFortyTicks) {
  CoreRig rig;
  rig.OpenOutput(0);
  ASSERT_TRUE(rig.engines->SetSyncSettings(ClockOut(0)));
  rig.StartClock();
  // Drops whatever the setup sent, so that the first status heard belongs to the start.
  rig.Heard(0).Clear();
  rig.engines->timebase.TransportCommand(1, 0);
  // 50 passes are 200 ms or 384 ticks, so 384 / 40 + 1 = 10 clocks are due.
  rig.Run(50);
  const std::vector<BYTE> heard = rig.Heard(0).Statuses();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), 0xFA) << "start at tick 0";
  const LONG ticks = rig.engines->timebase.ClockTicks();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 0xF8), ticks / 40 + 1)
      << "one at 0 and one per 40 ticks after";
}

// Song position counts in beats of six MIDI clocks, 6 * 40 = 240 ticks here. Tick 1000 lies
// between beats 4 (960) and 5 (1200), so 5 is sent and the clocks must hold off until tick 1200,
// where a receiver will be waiting.
TEST(CoreTimebase, LocateSendsSongPositionAndClocksResumeThere) {
  CoreRig rig;
  rig.OpenOutput(0);
  ASSERT_TRUE(rig.engines->SetSyncSettings(ClockOut(0)));
  rig.StartClock();
  rig.Heard(0).Clear();
  CorePosition position;
  position.flags = core::kPositionTicksValid;
  position.ticks = 1000;
  rig.engines->timebase.SetPosition(position);
  EXPECT_EQ(rig.Heard(0).Shorts(), std::vector<DWORD>{0x0005F2}) << "beat 5 (rounded up)";
  rig.engines->timebase.TransportCommand(1, 0);
  LONG firstClockAt = -1;
  // 40 passes cover about 307 ticks, enough for the 200 up to the beat. The count is read once per
  // pass of 7.68 ticks, hence the allowance of up to 1207.
  for (int i = 0; i < 40 && firstClockAt < 0; ++i) {
    rig.Run(1);
    const std::vector<BYTE> heard = rig.Heard(0).Statuses();
    if (std::count(heard.begin(), heard.end(), 0xF8) > 0) firstClockAt = rig.engines->timebase.ClockTicks();
  }
  EXPECT_EQ(rig.Heard(0).Statuses()[1], 0xFB) << "continue, not start";
  EXPECT_GE(firstClockAt, 1200) << "no clock before the song position";
  EXPECT_LT(firstClockAt, 1208);
}

TEST(CoreTimebase, StopWithMidiClockOutputWaitsForTheNextClock) {
  CoreRig rig;
  rig.OpenOutput(0);
  ASSERT_TRUE(rig.engines->SetSyncSettings(ClockOut(0)));
  rig.StartClock();
  rig.engines->timebase.TransportCommand(1, 0);
  rig.Run(3); // 23 ticks
  rig.engines->timebase.TransportCommand(0, 0);
  std::vector<BYTE> heard = rig.Heard(0).Statuses();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 0xFC), 0) << "not at once";
  EXPECT_NE(rig.engines->timebase.State(), core::kStateStopped);
  // Three more passes would carry a running clock to tick 46, so the count of 40 below shows that
  // it was halted inside a pass.
  rig.Run(3);
  heard = rig.Heard(0).Statuses();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 0xFC), 1);
  EXPECT_EQ(rig.engines->timebase.State(), core::kStateStopped);
  EXPECT_EQ(rig.engines->timebase.ClockTicks(), 40) << "stopped on the clock boundary";
}

TEST(CoreTimebase, TimeCodeOutputSendsFullFramesOnLocateAndQuarterFramesWhileRunning) {
  CoreRig rig;
  rig.OpenOutput(0);
  CoreSyncSettings settings;
  settings.syncOutput = core::kOutputTimeCode;
  settings.syncOutPort = 0;
  settings.offsetWord = timecode::PackWord(1, 0, 0, 0, 0);
  ASSERT_TRUE(rig.engines->SetSyncSettings(settings));
  rig.StartClock();
  rig.Heard(0).Clear();
  CorePosition position;
  position.flags = core::kPositionTimeValid;
  position.time100ns = 2 * timecode::kUnitsPerSecond;
  rig.engines->timebase.SetPosition(position);
  // The four bytes after the second 0x01 are hours, minutes, seconds and frames: two seconds past
  // the offset of 01:00:00:00. The hours byte also carries the frame rate, which is zero for 24.
  EXPECT_EQ(rig.Heard(0).Longs(),
            (std::vector<std::vector<BYTE>>{{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x01, 0x00, 0x02, 0x00, 0xF7}}))
      << "01:00:02:00 at 24 frames per second";
  rig.engines->timebase.TransportCommand(1, 0);
  rig.Run(250); // one second
  // Full frames are long messages and land in Longs(), so this list holds the quarter frames
  // alone: 24 frames * 4 = 96.
  const std::vector<DWORD> heard = rig.Heard(0).Shorts();
  ASSERT_EQ(heard.size(), 96u) << "four quarter frames per frame";
  const BYTE first[] = {0x00, 0x10, 0x22, 0x30, 0x40, 0x50, 0x61, 0x70}; // 01:00:02:00
  for (int piece = 0; piece < 8; ++piece) {
    EXPECT_EQ(heard[piece], core::ShortMessage(0xF1, first[piece])) << "piece " << piece;
  }
  // Eight quarter frames take as long as two frames, so the second group starts with frame 2 in
  // piece 0.
  EXPECT_EQ(heard[8], core::ShortMessage(0xF1, 0x02)) << "the next word is two frames on";
}

} // namespace
