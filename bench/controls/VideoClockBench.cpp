// The video control's clock: one tick of its thread with a dozen advise requests waiting (the
// work it does every millisecond while a clip runs in step), and GetTime from a reader while
// another thread rebases the clock as fast as it can.
#include "controls/video/SystemClock.h"
#include "controls/video/VideoClock.h"
#include "platform/sys/Event.h"
#include "platform/sys/Semaphore.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

void BM_TickWithTwelveRequests(benchmark::State& state) {
  video::VideoClock clock;
  com::ComPtr<video::SystemClock> system = com::MakeObject<video::SystemClock>();
  clock.SetSystemClock(system.Get());
  clock.Start(video::SystemClock::Now(), 0, 1.0);
  sys::Semaphore semaphore(0, 0x7FFFFFFF);
  sys::Event event(sys::EventReset::Manual);
  for (int i = 0; i < 12; ++i) {
    sys::DWORD_PTR cookie = 0;
    // Far in the future: each tick looks at every request and fires none.
    if (i % 2) clock.AdvisePeriodic(1LL << 60, 10'000, &semaphore, &cookie);
    else clock.AdviseTime(1LL << 60, 0, &event, &cookie);
  }
  for (auto _ : state) benchmark::DoNotOptimize(clock.Tick(video::SystemClock::Now()));
}
BENCHMARK(BM_TickWithTwelveRequests);

void BM_GetTimeWhileRebasing(benchmark::State& state) {
  video::VideoClock clock;
  com::ComPtr<video::SystemClock> system = com::MakeObject<video::SystemClock>();
  clock.SetSystemClock(system.Get());
  clock.Start(video::SystemClock::Now(), 0, 1.0);
  std::atomic<bool> stop{false};
  std::thread rebaser([&] {
    while (!stop.load(std::memory_order_relaxed)) clock.Tick(video::SystemClock::Now());
  });
  for (auto _ : state) {
    REFERENCE_TIME time = 0;
    clock.GetTime(&time);
    benchmark::DoNotOptimize(time);
  }
  stop.store(true);
  rebaser.join();
}
BENCHMARK(BM_GetTimeWhileRebasing);

} // namespace
