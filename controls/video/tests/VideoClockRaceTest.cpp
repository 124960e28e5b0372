// The video control's clock read from other threads while its own thread rebases it every
// tick and the window's thread restarts its line. At speed 1 every whole line gives the time
// since the clock's origin exactly, so a reading from half of one rebase and half of another
// shows as a reading outside the system times taken around it. Built for ThreadSanitizer too.
#include "controls/video/SystemClock.h"
#include "controls/video/VideoClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace video {
namespace {

TEST(VideoClockThreads, GetTimeDuringRebasesSeesWholeLines) {
  VideoClock clock;
  com::ComPtr<CSystemClock> system = com::MakeObject<CSystemClock>();
  clock.SetSystemClock(system.Get());
  const REFERENCE_TIME origin = CSystemClock::Now();
  clock.Start(origin, 0, 1.0);
  std::atomic<bool> stop{false};
  std::thread ticker([&] {
    while (!stop.load()) clock.Tick(CSystemClock::Now());
  });
  std::thread restarter([&] {
    while (!stop.load()) {
      const REFERENCE_TIME now = CSystemClock::Now();
      clock.Start(now, now - origin, 1.0);
      std::this_thread::yield();
    }
  });
  std::atomic<int> outside{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        const REFERENCE_TIME before = CSystemClock::Now() - origin;
        REFERENCE_TIME time = 0;
        ASSERT_EQ(clock.GetTime(&time), S_OK);
        const REFERENCE_TIME after = CSystemClock::Now() - origin;
        if (time < before || time > after) outside.fetch_add(1);
        EXPECT_EQ(clock.Line().speed, 1.0);
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  stop.store(true);
  ticker.join();
  restarter.join();
  EXPECT_EQ(outside.load(), 0);
}

} // namespace
} // namespace video
