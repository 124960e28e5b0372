// The sys objects a real-time thread uses, under the guard: an event set from inside a scope,
// as the capture path sets its disk thread's event on every recorded block, takes no lock and
// wakes the thread waiting on it among other objects; a critical section a real-time thread
// took with TryEnter is entered again, by the code it calls, without touching the lock.
#include "platform/rt/RealTimeScope.h"
#include "platform/rt/tests/RealTimeGuard.h"
#include "platform/sys/CriticalSection.h"
#include "platform/sys/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(RealTimeEvent, ASetInAScopeTakesNoLockAndWakesItsWaiter) {
  if (!rt::test::Available()) GTEST_SKIP() << "the sanitizer replaces the allocator itself";
  constexpr int kSignals = 200;
  sys::Event data(sys::EventReset::Auto);
  sys::Event stop(sys::EventReset::Manual);
  std::atomic<int> woken{0};
  std::atomic<bool> idle{false};
  // A disk thread of the kind the capture path has: it waits for data or the stop.
  std::thread waiter([&] {
    const sys::HANDLE handles[] = {&data, &stop};
    for (;;) {
      idle.store(true);
      if (sys::WaitForMultipleObjects(2, handles, FALSE, sys::INFINITE) != sys::WAIT_OBJECT_0) return;
      woken.fetch_add(1);
    }
  });

  rt::test::StartWatching();
  for (int i = 0; i < kSignals; ++i) {
    // Each signal comes once the waiter is back at its wait, so each one must wake it.
    while (!idle.exchange(false)) std::this_thread::yield();
    const int before = woken.load();
    {
      rt::RealTimeScope scope;
      data.Set();
    }
    while (woken.load() == before) std::this_thread::yield();
  }
  const std::vector<std::string> violations = rt::test::StopWatching();
  stop.Set();
  waiter.join();

  EXPECT_EQ(woken.load(), kSignals);
  std::string text;
  for (const std::string& line : violations) text += "\n  " + line;
  EXPECT_TRUE(violations.empty()) << violations.size() << " calls in a real-time scope:" << text;
}

TEST(RealTimeSection, ASectionTriedFirstIsEnteredAgainWithoutALock) {
  if (!rt::test::Available()) GTEST_SKIP() << "the sanitizer replaces the allocator itself";
  sys::CriticalSection section;
  bool entered = false;
  rt::test::StartWatching();
  {
    rt::RealTimeScope scope;
    if (section.TryEnter()) {
      {
        sys::CriticalSectionLock again(section);
        entered = true;
      }
      section.Leave();
    }
  }
  const std::vector<std::string> violations = rt::test::StopWatching();
  EXPECT_TRUE(entered);
  EXPECT_TRUE(violations.empty()) << violations.front();
  bool otherEntered = true;
  std::thread([&] {
    otherEntered = section.TryEnter();
    if (otherEntered) section.Leave();
  }).join();
  EXPECT_TRUE(otherEntered) << "left as often as entered";
}

} // namespace
