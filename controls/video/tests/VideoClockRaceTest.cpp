// The video control's clock and sync core under their threads. The clock is read from other
// threads while its own thread rebases it every tick and the window's thread restarts its
// line: at speed 1 every whole line gives the time since the clock's origin exactly, so a
// reading from half of one rebase and half of another shows as a reading outside the system
// times taken around it. And song times and transport changes come from a player's thread
// while the clock thread ticks and the window's thread handles what they post. Built for
// ThreadSanitizer too.
#include "controls/video/SystemClock.h"
#include "controls/video/tests/FollowerFakes.h"
#include "controls/video/VideoClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace video {
namespace {

TEST(VideoClockThreads, GetTimeDuringRebasesSeesWholeLines) {
  VideoClock clock;
  com::ComPtr<SystemClock> system = com::MakeObject<SystemClock>();
  clock.SetSystemClock(system.Get());
  const REFERENCE_TIME origin = SystemClock::Now();
  clock.Start(origin, 0, 1.0);
  std::atomic<bool> stop{false};
  std::thread ticker([&] {
    while (!stop.load()) clock.Tick(SystemClock::Now());
  });
  std::thread restarter([&] {
    while (!stop.load()) {
      const REFERENCE_TIME now = SystemClock::Now();
      clock.Start(now, now - origin, 1.0);
      std::this_thread::yield();
    }
  });
  std::atomic<int> outside{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        const REFERENCE_TIME before = SystemClock::Now() - origin;
        REFERENCE_TIME time = 0;
        ASSERT_EQ(clock.GetTime(&time), S_OK);
        const REFERENCE_TIME after = SystemClock::Now() - origin;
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

/// Queues the posts for the test's own window thread.
class QueuedWindow final : public ClipWindow {
 public:
  enum Kind { kSongTime, kTransport, kStall, kRate };
  void PostSongTime(LONGLONG time) override { Push(kSongTime, time); }
  void PostTransport(bool playing) override { Push(kTransport, playing); }
  void PostClockStall() override { Push(kStall, 0); }
  void PostRate() override { Push(kRate, 0); }
  void Redraw() override {}

  /// Hands what was posted to `follower`, in order; the song times it handled.
  std::vector<LONGLONG> Deliver(ClipFollower& follower, testing::FakeClip& clip) {
    std::deque<std::pair<Kind, LONGLONG>> posts;
    {
      std::lock_guard<std::mutex> hold(m_lock);
      posts.swap(m_posts);
    }
    std::vector<LONGLONG> times;
    for (const auto& [kind, value] : posts) {
      if (kind == kSongTime) {
        clip.position = value;  // a clip in step
        follower.OnSongTime(value);
        times.push_back(value);
      }
      if (kind == kTransport) follower.OnTransport(value != 0);
      if (kind == kStall) follower.OnClockStall();
      if (kind == kRate) follower.ApplyRate();
    }
    return times;
  }

 private:
  void Push(Kind kind, LONGLONG value) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_posts.emplace_back(kind, value);
  }
  std::mutex m_lock;
  std::deque<std::pair<Kind, LONGLONG>> m_posts;
};

TEST(VideoClockThreads, APlayersThreadDrivesTheFollowerWhileTheClockTicks) {
  QueuedWindow window;
  ClipFollower follower(window);
  com::ComPtr<testing::FakePlayer> player = com::MakeObject<testing::FakePlayer>();
  com::ComPtr<testing::FollowerSink> sink = com::MakeObject<testing::FollowerSink>(follower);
  com::ComPtr<SystemClock> system = com::MakeObject<SystemClock>();
  testing::FakeClip clip;
  follower.SetState(kNothingLoaded);
  follower.StartClockThread();
  ASSERT_EQ(follower.Connect(player->Unknown(), static_cast<IMPTimeSink*>(sink.Get())), S_OK);
  follower.BeginLoad(false);
  follower.EndLoad(&clip, system.Get(), 0);

  std::atomic<bool> done{false};
  std::thread playerThread([&] {
    player->FireTransport(0x01);
    for (LONGLONG tick = 0; tick < 3000; tick += 10) {
      player->SendTime(tick);
      if (tick == 2000) player->FireTransport(0x11);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    done.store(true);
  });
  std::vector<LONGLONG> times;
  bool ran = false;
  while (!done.load()) {
    for (LONGLONG t : window.Deliver(follower, clip)) times.push_back(t);
    ran = ran || follower.State() == kRunning;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  playerThread.join();
  for (LONGLONG t : window.Deliver(follower, clip)) times.push_back(t);
  EXPECT_TRUE(ran) << "the clip ran while the song played";
  ASSERT_EQ(times.size(), 300u) << "every song time arrived once";
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "in order";
  EXPECT_EQ(times.back(), 2990 * kUnitsPerSecond / testing::kTicksPerSecond);
  EXPECT_EQ(follower.State(), kPaused) << "the song stopped";
  EXPECT_FALSE(follower.PeriodicAdviseActive());
  follower.Shutdown();
  EXPECT_FALSE(follower.Thread().Running());
}

} // namespace
} // namespace video
