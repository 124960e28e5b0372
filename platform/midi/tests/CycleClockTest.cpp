// Where a JACK MIDI output message goes within its cycle: one period after its due time, at
// its frame, on a cycle time that late wake-ups of the callback do not move, at the server's
// pace measured from the wake-ups.
#include "platform/midi/internal/CycleClock.h"
#include "platform/midi/WakeUpLine.h"
#include "platform/midi/tests/LoadedLateness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using midi::testing::LoadedLateness;

constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kFrames = 256;
constexpr std::int64_t kUnitsPerMs = 10'000;
// 256 frames at 48 kHz: 5.333 ms.
constexpr std::int64_t kPeriodUnits = std::int64_t{kFrames} * 10'000'000 / kRate;
constexpr double kUnitsPerFrame = 10'000'000.0 / kRate;

TEST(CycleClock, AMessageLeavesOnePeriodAfterItsDueTimeAtTheNearestFrame) {
  struct Case {
    const char* what;
    std::int64_t cycleStart;  // 100-ns units
    std::int64_t dueFromStart;
    std::int64_t frame;
    double unitsPerFrame = kUnitsPerFrame;  // the server's pace
  };
  const std::int64_t start = 1'000 * kUnitsPerMs;
  const Case cases[] = {
      {"due as the cycle before began: the cycle's first frame", start, -kPeriodUnits, 0},
      {"due halfway through the cycle before", start, -kPeriodUnits / 2, 128},
      {"due a frame and a half into the cycle before: rounded up", start, -kPeriodUnits + 313, 2},
      {"due just short of a frame and a half in: rounded down", start, -kPeriodUnits + 312, 1},
      {"due as this cycle began: the next cycle", start, 0, kFrames},
      {"due a moment before this cycle began: its last frame", start, -208, kFrames - 1},
      {"due before the cycle before began: late, by 32 frames", start, -kPeriodUnits - 6'667, -32},
      {"due a period ahead: two cycles on", start, kPeriodUnits, 2 * kFrames},
      {"the system clock's stamp wraps between due and cycle", (std::int64_t{1} << 32) + 100, -kPeriodUnits / 2, 128},
      {"due 200.4 nominal frames before the cycle began: 55.6 frames into it", start, -41'750, 56},
      {"the same on a server 0.1 % fast: 200.6 of its frames before, 55.4 into it", start, -41'750, 55, kUnitsPerFrame / 1.001},
  };
  for (const Case& c : cases) {
    const midi::CycleTime cycle{c.cycleStart, c.unitsPerFrame};
    EXPECT_EQ(midi::FrameInCycle(midi::StampOf(c.cycleStart + c.dueFromStart), cycle, kFrames), c.frame) << c.what;
  }
}

// Cycles that begin every period on the dot and whose callbacks wake `late[i]` units after:
// how long after its start the clock says each began (one unit either way for the division).
std::vector<std::int64_t> Estimates(midi::CycleClock& clock, std::int64_t firstStart, const std::vector<std::int64_t>& late,
                                    std::int64_t firstPosition = 0) {
  std::vector<std::int64_t> began;
  for (std::size_t i = 0; i < late.size(); ++i) {
    const std::int64_t position = firstPosition + static_cast<std::int64_t>(i * kFrames);
    const std::int64_t start = firstStart + position * 10'000'000 / kRate;
    began.push_back(clock.Next(position, kFrames, start + late[i], kRate).beganUnits - start);
  }
  return began;
}

TEST(CycleClock, LateWakeUpsDoNotMoveTheCycleTimes) {
  // As measured on a loaded machine: most callbacks a little late, some by milliseconds, one
  // by more than a period.
  const std::vector<std::int64_t> late = {300, 0, 2'000, 35'000, 500, 60'000, 1'000, 9'000, 400, 700, 0, 12'000};
  midi::CycleClock clock;
  const std::vector<std::int64_t> off = Estimates(clock, 5'000 * kUnitsPerMs, late);
  EXPECT_EQ(off[0], 300) << "the first cycle has only its own wake-up";
  for (std::size_t i = 1; i < off.size(); ++i)
    EXPECT_LE(std::abs(off[i]), 1) << "cycle " << i << " woke " << late[i] << " units late";
}

TEST(CycleClock, AfterMissedCyclesTheCyclesMayHaveMovedInTime) {
  midi::CycleClock clock;
  const std::int64_t start = 5'000 * kUnitsPerMs;
  Estimates(clock, start, std::vector<std::int64_t>(20, 0));
  // The server missed two cycles and runs its cycles 28 ms later than before: the cycles
  // before no longer say when these began.
  const std::int64_t moved = 280'000;
  const std::vector<std::int64_t> off =
      Estimates(clock, start + moved, {400, 100, 3'000}, 22 * static_cast<std::int64_t>(kFrames));
  const std::int64_t expected[] = {400, 100, 100};
  for (std::size_t i = 0; i < off.size(); ++i) EXPECT_NEAR(off[i], expected[i], 1) << "cycle " << i << " after";
}

TEST(CycleClock, CyclesThatGoOnLaterWithoutAMissedOneAreFollowedOnceEightInARowShowIt) {
  // A period is 53'333 units, a quarter of it 13'333. After 30 cycles on time the server
  // stalls and runs the next cycles `slip` later, each woken a little after that.
  struct Case {
    const char* what;
    std::int64_t slip;
    std::size_t slipped;         // cycles run that much later, then on time again
    std::int64_t lastFollowed;   // when the clock says the last slipped cycle began
  };
  const Case cases[] = {
      {"3 ms later: followed at the eighth cycle", 30'000, 8, 30'000 + 200},
      {"3 ms later for seven cycles only: late wake-ups", 30'000, 7, 0},
      {"1 ms later, under a quarter period: late wake-ups", 10'000, 40, 0},
      {"20 ms later, most of four periods", 200'000, 12, 200'000 + 200},
  };
  for (const Case& c : cases) {
    std::vector<std::int64_t> late(30, 0);
    for (std::size_t i = 0; i < c.slipped; ++i) late.push_back(c.slip + (i % 2 == 0 ? 500 : 200));
    midi::CycleClock clock;
    const std::vector<std::int64_t> off = Estimates(clock, 5'000 * kUnitsPerMs, late);
    EXPECT_NEAR(off.back(), c.lastFollowed, 1) << c.what;
    for (std::size_t i = 30; i + 1 < off.size() && i < 30 + 7; ++i)
      EXPECT_NEAR(off[i], 0, 1) << c.what << ": slipped cycle " << i - 30 << " before the eighth";
  }
}

TEST(CycleClock, AfterAnXrunTheCyclesBeforeNoLongerCount) {
  // The server reported an xrun and went on with the next frames 2 ms later than before.
  midi::CycleClock clock;
  const std::int64_t start = 5'000 * kUnitsPerMs;
  Estimates(clock, start, std::vector<std::int64_t>(20, 0));
  clock.Restart();
  const std::vector<std::int64_t> off =
      Estimates(clock, start + 20'000, {400, 100, 3'000}, 20 * static_cast<std::int64_t>(kFrames));
  const std::int64_t expected[] = {400, 100, 100};
  for (std::size_t i = 0; i < off.size(); ++i) EXPECT_NEAR(off[i], expected[i], 1) << "cycle " << i << " after";
}

TEST(CycleClock, AnEarlyWakeUpIsForgottenOnceItIsOutOfTheWindow) {
  // A cycle that woke on time long ago does not hold the estimate when every later one woke
  // 2 ms late: that is how the server's pace against the system clock shows.
  midi::CycleClock clock;
  std::vector<std::int64_t> late(200, 20'000);
  late[0] = 0;
  const std::vector<std::int64_t> off = Estimates(clock, 5'000 * kUnitsPerMs, late);
  EXPECT_NEAR(off[1], 0, 1);
  EXPECT_NEAR(off.back(), 20'000, 1);
}

TEST(CycleClock, WakeUpsThatAllComeLateForASecondDoNotMoveTheFramesMessagesLeaveAt) {
  // A server at the nominal rate whose callbacks, as on a loaded virtual machine, all wake two
  // frames late or more for 200 cycles (about a second), between spans in which some woke on
  // time. Each cycle, a message due 100 frames into the cycle before leaves at frame 100.
  constexpr std::size_t kCycles = 700;
  constexpr std::size_t kLateFrom = 200, kLateTo = 400;
  constexpr std::int64_t kLateUnits = 417;  // two frames
  constexpr std::int64_t kDueFrame = 100;
  midi::CycleClock clock;
  const double startUnits = 5'000.0 * kUnitsPerMs;
  std::vector<std::size_t> moved;  // cycles whose message left at another frame
  for (std::size_t i = 0; i < kCycles; ++i) {
    const std::int64_t position = static_cast<std::int64_t>(i * kFrames);
    const double began = startUnits + static_cast<double>(position) * kUnitsPerFrame;
    const std::int64_t late = LoadedLateness(i) + (i >= kLateFrom && i < kLateTo ? kLateUnits : 0);
    const midi::CycleTime cycle = clock.Next(position, kFrames, std::llround(began) + late, kRate);
    const double dueUnits = began + static_cast<double>(kDueFrame - std::int64_t{kFrames}) * kUnitsPerFrame;
    if (i >= 64 && midi::FrameInCycle(midi::StampOf(std::llround(dueUnits)), cycle, kFrames) != kDueFrame) moved.push_back(i);
  }
  EXPECT_TRUE(moved.empty()) << moved.size() << " cycles wrote their message at another frame, the first cycle "
                             << (moved.empty() ? 0 : moved.front());
}

TEST(CycleClock, CycleTimesKeepToAServerWhosePaceDiffersFromTheNominalRate) {
  constexpr std::size_t kNone = SIZE_MAX;
  struct Case {
    const char* what;
    double pace;                   // the server's frames a second over the nominal rate
    std::size_t lateCycle = kNone; // a cycle whose callback woke a period and a half late
    std::size_t xrunCycle = kNone; // the server reports an xrun before it and runs it 2 ms later
    bool busyAfterXrun = false;    // after the xrun's first cycles, the callbacks wake 15 to 30 us late for 48 cycles
  };
  const Case cases[] = {
      {"at the nominal rate", 1.0},
      {"0.1 % fast", 1.001},
      {"0.1 % slow", 0.999},
      {"a dummy server's period rounded to 5333 us", 5333.333 / 5333},
      {"0.1 % fast, one wake-up a period and a half late", 1.001, 150},
      {"0.1 % fast, an xrun after which the cycles run 2 ms later", 1.001, kNone, 600},
      {"0.1 % fast, an xrun after which the callbacks wake a little late for a while: too few cycles to "
       "measure the pace again",
       1.001, kNone, 600, true},
  };
  constexpr std::size_t kCycles = 700;
  // Some sixty cycles measure a pace 0.1 % off; until then the cycles go on at the nominal
  // rate. A pace this close to the nominal rate is measured once the cycles span 256; until
  // then the nominal rate carries the times over the cycles they are told from, a small
  // fraction of a frame off.
  constexpr std::size_t kMeasuredFrom = 80;
  constexpr std::size_t kCloseMeasuredFrom = 300;
  constexpr double kCloseUntilMeasuredFrames = 0.25;
  // Until a cycle after the xrun wakes on time, its cycles' times are as late as they woke.
  constexpr std::size_t kOnTimeAfterXrun = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    midi::CycleClock clock;
    const double startUnits = 5'000.0 * kUnitsPerMs;
    const double unitsPerFrame = kUnitsPerFrame / c.pace;
    double moved = 0;
    const bool close = std::abs(c.pace - 1) < 1e-4;
    std::int64_t worst = 0;
    std::int64_t worstUntilMeasured = 0;
    midi::CycleTime last;
    for (std::size_t i = 0; i < kCycles; ++i) {
      if (i == c.xrunCycle) {
        clock.Restart();
        moved = 20'000;
      }
      const std::int64_t position = static_cast<std::int64_t>(i * kFrames);
      const double began = startUnits + moved + static_cast<double>(position) * unitsPerFrame;
      const bool busy = c.busyAfterXrun && i >= c.xrunCycle + 6 && i < c.xrunCycle + 6 + 48;
      const std::int64_t late = i == c.lateCycle ? 3 * kPeriodUnits / 2
                                : busy           ? 150 + 10 * static_cast<std::int64_t>(i * 37 % 16)
                                                 : LoadedLateness(i);
      last = clock.Next(position, kFrames, std::llround(began) + late, kRate);
      const bool judged = i >= kMeasuredFrom && (i < c.xrunCycle || i >= c.xrunCycle + kOnTimeAfterXrun);
      const std::int64_t off = std::llround(static_cast<double>(last.beganUnits) - began);
      std::int64_t& worstSoFar = close && i < kCloseMeasuredFrom ? worstUntilMeasured : worst;
      if (judged && std::abs(off) > std::abs(worstSoFar)) worstSoFar = off;
    }
    // The system clock's whole units round each wake-up by up to half a unit.
    EXPECT_LE(std::abs(worst), 2) << "units off the time the cycle began";
    EXPECT_LE(std::abs(static_cast<double>(worstUntilMeasured)), kCloseUntilMeasuredFrames * kUnitsPerFrame)
        << "units off the time the cycle began before the pace was measured";
    EXPECT_NEAR(last.unitsPerFrame / unitsPerFrame, 1.0, 1e-6) << "the pace measured";
  }
}

// Recorded wake-ups of a dummy server on a loaded machine (tests/data/`name`): per cycle, 100-ns
// units after the line at the nominal rate through the first wake-up.
std::vector<std::int64_t> RecordedWakeUps(const std::string& name = "loaded-dummy-wakeups.txt") {
  std::ifstream file(std::string(ZOLM_TEST_DATA) + "/" + name);
  std::vector<std::int64_t> after;
  for (std::string line; std::getline(file, line);)
    if (!line.empty() && line[0] != '#') after.push_back(std::stoll(line));
  return after;
}

TEST(CycleClock, RecordedCyclesOfALoadedServerAreTimedAlikeAtEveryPace) {
  const std::vector<std::int64_t> recorded = RecordedWakeUps();
  ASSERT_GT(recorded.size(), 1000u);
  // When the clock says each cycle began, less when it began on the line through the first
  // wake-up, on the recorded cycles run at `pace` (frames a second over the nominal rate).
  const auto timesOff = [&](double pace) {
    midi::CycleClock clock;
    const double startUnits = 5'000.0 * kUnitsPerMs;
    std::vector<double> off;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
      const std::int64_t position = static_cast<std::int64_t>(i * kFrames);
      const double onLine = startUnits + static_cast<double>(position) * kUnitsPerFrame / pace;
      const double began = static_cast<double>(clock.Next(position, kFrames, std::llround(onLine) + recorded[i], kRate).beganUnits);
      off.push_back(began - onLine);
    }
    return off;
  };
  // From here on the pace is measured over a span as long as a cycle's time is told from.
  constexpr std::size_t kSettled = 128;
  const std::vector<double> atNominal = timesOff(1.0);
  // How steady the times are: the wake-ups' earliest wander by a fraction of a frame.
  std::vector<double> spread(atNominal.begin() + kSettled, atNominal.end());
  std::sort(spread.begin(), spread.end());
  const double median = spread[spread.size() / 2];
  for (double& units : spread) units = std::abs(units - median);
  std::sort(spread.begin(), spread.end());
  EXPECT_LE(spread[spread.size() * 99 / 100] / kUnitsPerFrame, 1.0) << "frames off their median at p99";
  // A server 0.1 % off the nominal rate is timed as the nominal one is, within half a frame:
  // its pace, measured from wake-ups whose earliest wander by up to a frame, carries their tilt
  // over the cycles a time is told from, where the nominal rate carries none.
  for (const double pace : {1.001, 0.999}) {
    const std::vector<double> off = timesOff(pace);
    double most = 0;
    for (std::size_t i = kSettled; i < off.size(); ++i) most = std::max(most, std::abs(off[i] - atNominal[i]));
    EXPECT_LE(most / kUnitsPerFrame, 0.5) << "frames off the times at the nominal rate, at a pace of " << pace;
  }
}

TEST(CycleClock, FromItsFirstCyclesALoadedServerNearTheNominalRateIsTimedOnOneLine) {
  // A client's first three seconds on a loaded machine, whose earliest wake-ups wander by a
  // frame or two: a pace measured from its first cycles would tilt with that wander and carry
  // the cycles' times before any wake-up allows, and then back.
  const std::vector<std::int64_t> recorded = RecordedWakeUps("loaded-dummy-start-wakeups.txt");
  ASSERT_GT(recorded.size(), 500u);
  const double startUnits = 5'000.0 * kUnitsPerMs;
  std::vector<midi::WakeUp> wakeUps;
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    const std::int64_t position = static_cast<std::int64_t>(i * kFrames);
    wakeUps.push_back({position, std::llround(startUnits + static_cast<double>(position) * kUnitsPerFrame) + recorded[i]});
  }
  // The line at the nominal rate under all of them, which the cycles of a dummy server, timed
  // by the system clock, began on or after (the line drawn under them is tilted by their wander).
  midi::FrameLine line{0, INFINITY, kUnitsPerFrame};
  for (const midi::WakeUp& wakeUp : wakeUps) line.units = std::min(line.units, static_cast<double>(wakeUp.units) - static_cast<double>(wakeUp.frame) * kUnitsPerFrame);
  midi::CycleClock clock;
  double earliest = INFINITY, latest = -INFINITY; // frames after the line, from the 64th cycle on
  for (std::size_t i = 0; i < wakeUps.size(); ++i) {
    const double began = static_cast<double>(clock.Next(wakeUps[i].frame, kFrames, wakeUps[i].units, kRate).beganUnits);
    if (i < 64) continue;
    const double frames = (began - line.UnitsAt(wakeUps[i].frame)) / kUnitsPerFrame;
    earliest = std::min(earliest, frames);
    latest = std::max(latest, frames);
  }
  EXPECT_GE(earliest, -0.5) << "frames before the line under every wake-up";
  EXPECT_LE(latest - earliest, 1.5) << "frames between the earliest and latest times, against the line";
}

} // namespace
