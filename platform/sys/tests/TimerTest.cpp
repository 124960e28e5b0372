#include "platform/sys/Event.h"
#include "platform/sys/MultimediaTimer.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace sys {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// State shared with a timer callback through its user value.
struct Ticks {
  static constexpr int kCapacity = 64;
  std::atomic<int> count{0};
  std::array<Clock::time_point, kCapacity> at{};
  std::array<std::thread::id, kCapacity> thread{};
  std::array<UINT, kCapacity> id{};
  int stopAfter = kCapacity;          // the callback kills its own timer at this tick
  std::chrono::milliseconds work{0};  // time each callback spends
  UINT rearmDelayMs = 0;              // one-shot: set a new timer from the callback
  MMRESULT lastKill = 99;
  Event entered{EventReset::Manual}; // set when a callback starts
  Event done{EventReset::Manual};
};

void RecordTick(UINT timerId, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto& ticks = *reinterpret_cast<Ticks*>(user);
  const int n = ticks.count.load();
  if (n >= Ticks::kCapacity) {
    return;
  }
  ticks.at[n] = Clock::now();
  ticks.entered.Set();
  ticks.thread[n] = std::this_thread::get_id();
  ticks.id[n] = timerId;
  std::this_thread::sleep_for(ticks.work);
  ticks.count.store(n + 1);
  if (n + 1 == ticks.stopAfter) {
    ticks.lastKill = timeKillEvent(timerId);
    ticks.done.Set();
  } else if (ticks.rearmDelayMs != 0) {
    timeSetEvent(ticks.rearmDelayMs, 0, RecordTick, user, TIME_ONESHOT);
  }
}

DWORD_PTR UserOf(Ticks& ticks) {
  return reinterpret_cast<DWORD_PTR>(&ticks);
}

// True when some interval between ticks first..last is shorter than `limit`.
bool SomeIntervalBelow(const Ticks& ticks, int first, int last, Clock::duration limit) {
  for (int n = first; n < last; ++n) {
    if (ticks.at[n + 1] - ticks.at[n] < limit) {
      return true;
    }
  }
  return false;
}

TEST(MultimediaTimer, PeriodicTicksKeepToAbsoluteDeadlinesDespiteSlowCallbacks) {
  // Each callback takes half a period. A timer that slept a period after each callback could
  // never tick again sooner than 15 ms after the last tick; on a fixed grid of deadlines the
  // next tick comes 10 ms after the last one's deadline, so most gaps are near 10 ms.
  Ticks ticks;
  ticks.stopAfter = 50;
  ticks.work = 5ms;
  const auto start = Clock::now();
  ASSERT_NE(timeSetEvent(10, 1, RecordTick, UserOf(ticks), TIME_PERIODIC), 0u);
  ASSERT_EQ(ticks.done.Wait(60000), WAIT_OBJECT_0);
  EXPECT_EQ(ticks.lastKill, TIMERR_NOERROR);
  for (int n = 0; n < 50; ++n) {
    ASSERT_GE(ticks.at[n] - start, (n + 1) * 10ms) << "tick " << n << " came early";
  }
  EXPECT_TRUE(SomeIntervalBelow(ticks, 0, 49, 12500us)) << "ticks drifted by the callbacks' time";
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(ticks.count.load(), 50) << "no tick after the kill from the callback";
}

TEST(MultimediaTimer, PeriodChangesWhileRunning) {
  Ticks ticks;
  ticks.stopAfter = 21;
  const auto start = Clock::now();
  const UINT id = timeSetEvent(200, 1, RecordTick, UserOf(ticks), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(ticks.entered.Wait(60000), WAIT_OBJECT_0);
  EXPECT_EQ(SetTimerPeriod(id, 5), TIMERR_NOERROR);
  ASSERT_EQ(ticks.done.Wait(60000), WAIT_OBJECT_0);
  EXPECT_GE(ticks.at[20] - start, 200ms + 20 * 5ms) << "ticks come on the new grid, never early";
  EXPECT_TRUE(SomeIntervalBelow(ticks, 1, 20, 100ms)) << "still ticking every 200 ms";
}

TEST(MultimediaTimer, KillFromAnotherThreadWaitsForTheRunningCallback) {
  Ticks ticks;
  ticks.work = 100ms;
  const UINT id = timeSetEvent(1, 1, RecordTick, UserOf(ticks), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(ticks.entered.Wait(20000), WAIT_OBJECT_0);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  const int afterKill = ticks.count.load();
  EXPECT_GE(afterKill, 1) << "the running callback finished before the kill returned";
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(ticks.count.load(), afterKill);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
}

TEST(MultimediaTimer, OneShotTicksOnceThenItsIdEnds) {
  Ticks ticks;
  const UINT id = timeSetEvent(5, 1, RecordTick, UserOf(ticks), TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  while (ticks.count.load() == 0) {
    std::this_thread::sleep_for(1ms);
  }
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ticks.count.load(), 1);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
  EXPECT_EQ(SetTimerPeriod(id, 5), MMSYSERR_INVALPARAM);
}

TEST(MultimediaTimer, OneShotSetAgainFromItsCallbackStaysOnItsThread) {
  Ticks ticks;
  ticks.stopAfter = 6;
  ticks.rearmDelayMs = 2;
  ASSERT_NE(timeSetEvent(2, 1, RecordTick, UserOf(ticks), TIME_ONESHOT), 0u);
  ASSERT_EQ(ticks.done.Wait(20000), WAIT_OBJECT_0);
  EXPECT_EQ(ticks.lastKill, TIMERR_NOERROR) << "the sixth timer is killed from its callback";
  for (int n = 1; n < 6; ++n) {
    EXPECT_EQ(ticks.thread[n], ticks.thread[0]);
    EXPECT_NE(ticks.id[n], ticks.id[n - 1]) << "each timer has an id of its own";
  }
}

TEST(MultimediaTimer, EventTimerSetsItsEventEachTick) {
  Event tick(EventReset::Auto);
  const UINT id = timeSetEvent(5, 1, &tick, TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
  ASSERT_NE(id, 0u);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(tick.Wait(5000), WAIT_OBJECT_0);
  }
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

TEST(MultimediaTimer, RefusesRequestsItCannotServe) {
  Ticks ticks;
  Event event(EventReset::Auto);
  EXPECT_EQ(timeSetEvent(0, 1, RecordTick, UserOf(ticks), TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(5, 1, nullptr, 0, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(5, 1, RecordTick, UserOf(ticks), TIME_CALLBACK_EVENT_SET), 0u);
  EXPECT_EQ(timeSetEvent(5, 1, &event, TIME_PERIODIC | TIME_CALLBACK_EVENT_PULSE), 0u);
  EXPECT_EQ(timeSetEvent(5, 1, static_cast<HANDLE>(nullptr), TIME_CALLBACK_EVENT_SET), 0u);
  EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
  EXPECT_EQ(timeKillEvent(12345), MMSYSERR_INVALPARAM);
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);

  const UINT id = timeSetEvent(1000, 1, RecordTick, UserOf(ticks), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(SetTimerPeriod(id, 0), MMSYSERR_INVALPARAM);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_EQ(ticks.count.load(), 0);
}

TEST(MultimediaTimer, TimeGetTimeCountsMilliseconds) {
  const DWORD before = timeGetTime();
  std::this_thread::sleep_for(20ms);
  const DWORD elapsed = timeGetTime() - before;
  EXPECT_GE(elapsed, 19u);
  EXPECT_LT(elapsed, 10000u);
}

} // namespace
} // namespace sys
