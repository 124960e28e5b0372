#include "platform/sys/Event.h"
#include "platform/sys/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace sys {
namespace {

using namespace std::chrono_literals;

TEST(WaitForMultipleObjects, WaitAnyReturnsTheLowestSignalledIndexFirst) {
  Event events[3] = {Event(EventReset::Auto), Event(EventReset::Auto), Event(EventReset::Auto)};
  HANDLE handles[3] = {&events[0], &events[1], &events[2]};
  events[2].Set();
  events[0].Set();
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 0);
  EXPECT_TRUE(events[2].IsSet()) << "only the returned object's signal is taken";
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_TIMEOUT);
}

TEST(WaitForMultipleObjects, WaitAnyWakesForAnEventSetByAnotherThread) {
  Event first(EventReset::Auto);
  Event second(EventReset::Manual);
  HANDLE handles[2] = {&first, &second};
  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    second.Set();
  });
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
  setter.join();
  EXPECT_TRUE(second.IsSet()) << "a manual-reset event stays set after the wait";
}

TEST(WaitForMultipleObjects, WaitAllTakesNoSignalUntilAllAreSet) {
  Event autoEvent(EventReset::Auto, true);
  Event manualEvent(EventReset::Manual);
  Semaphore semaphore(0, 5);
  HANDLE handles[3] = {&autoEvent, &manualEvent, &semaphore};

  EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(autoEvent.IsSet()) << "a failed wait-all leaves every signal in place";

  manualEvent.Set();
  std::thread releaser([&] {
    std::this_thread::sleep_for(20ms);
    semaphore.Release(2);
  });
  EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 5000), WAIT_OBJECT_0);
  releaser.join();
  EXPECT_FALSE(autoEvent.IsSet());
  EXPECT_TRUE(manualEvent.IsSet());
  EXPECT_EQ(semaphore.Count(), 1);
}

TEST(WaitForMultipleObjects, TimesOutAfterAtLeastTheTimeGiven) {
  Event never(EventReset::Manual);
  HANDLE handle = &never;
  for (DWORD timeoutMs : {0u, 30u}) {
    SCOPED_TRACE(timeoutMs);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForMultipleObjects(1, &handle, FALSE, timeoutMs), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(timeoutMs));
  }
}

TEST(WaitForMultipleObjects, RefusesBadArguments) {
  Event a(EventReset::Auto, true);
  Event b(EventReset::Auto, true);
  std::vector<HANDLE> many(MAXIMUM_WAIT_OBJECTS + 1, &a);
  HANDLE withNull[2] = {&a, nullptr};
  HANDLE twice[2] = {&a, &a};
  struct Case {
    const char* what;
    DWORD count;
    const HANDLE* handles;
    BOOL waitAll;
  } cases[] = {
      {"no handles", 0, twice, FALSE},
      {"more than the maximum", MAXIMUM_WAIT_OBJECTS + 1, many.data(), FALSE},
      {"null array", 1, nullptr, FALSE},
      {"null handle", 2, withNull, FALSE},
      {"one handle twice in wait-all", 2, twice, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.waitAll, 0), WAIT_FAILED);
  }
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0)
      << "wait-any accepts a handle twice";
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_TRUE(b.IsSet());
}

TEST(Event, ManualResetReleasesEveryWaiterAndAutoResetOneBySignal) {
  for (EventReset reset : {EventReset::Manual, EventReset::Auto}) {
    SCOPED_TRACE(reset == EventReset::Manual ? "manual" : "auto");
    constexpr int kWaiters = 4;
    Event event(reset);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
      waiters.emplace_back([&] {
        if (event.Wait(10000) == WAIT_OBJECT_0) {
          ++released;
        }
      });
    }
    std::this_thread::sleep_for(20ms);
    event.Set();
    if (reset == EventReset::Auto) {
      while (released.load() == 0) {
        std::this_thread::sleep_for(1ms);
      }
      std::this_thread::sleep_for(50ms);
      EXPECT_EQ(released.load(), 1) << "one signal of an auto-reset event releases one waiter";
      EXPECT_FALSE(event.IsSet());
      for (int i = 1; i < kWaiters; ++i) {
        event.Set();
        while (released.load() < i + 1) {
          std::this_thread::sleep_for(1ms);
        }
      }
    }
    for (std::thread& t : waiters) {
      t.join();
    }
    EXPECT_EQ(released.load(), kWaiters);
    EXPECT_EQ(event.IsSet(), reset == EventReset::Manual);
  }
}

TEST(Event, HandleCallsWorkOnEventsOnly) {
  HANDLE event = CreateEvent(TRUE, FALSE);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

  HANDLE semaphore = CreateSemaphore(0, 1);
  EXPECT_FALSE(SetEvent(semaphore));
  EXPECT_FALSE(SetEvent(nullptr));
  EXPECT_FALSE(ResetEvent(nullptr));
  EXPECT_TRUE(CloseHandle(semaphore));
  EXPECT_TRUE(CloseHandle(event));
  EXPECT_FALSE(CloseHandle(nullptr));
}

TEST(Semaphore, CountsWaitsAndRefusesToPassItsMaximum) {
  HANDLE semaphore = CreateSemaphore(1, 2);
  ASSERT_NE(semaphore, nullptr);
  LONG previous = -1;
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, &previous)) << "1 + 2 passes the maximum of 2";
  EXPECT_EQ(previous, -1);
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
  CloseHandle(semaphore);

  struct {
    LONG initial, maximum;
  } refused[] = {{0, 0}, {-1, 3}, {4, 3}};
  for (const auto& r : refused) {
    SCOPED_TRACE(testing::Message() << r.initial << " of " << r.maximum);
    EXPECT_EQ(CreateSemaphore(r.initial, r.maximum), nullptr);
  }
}

} // namespace
} // namespace sys
