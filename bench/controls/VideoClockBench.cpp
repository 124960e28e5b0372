// The video control's clock: one tick of its thread with a dozen advise requests waiting (the
// work it does every millisecond while a clip runs in step), and GetTime from a reader while
// another thread rebases the clock as fast as it can. The floors do the same arithmetic on a
// plain line: the tick scales the system time, rebases and compares a dozen due times; the
// reader takes the line through a sequence counter while a writer rebases it.
#include "controls/video/SystemClock.h"
#include "controls/video/VideoClock.h"
#include "platform/sys/Event.h"
#include "platform/sys/Semaphore.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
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
BENCHMARK(BM_TickWithTwelveRequests)->Name("TickWithTwelveRequests/ours");

void TickFloor(benchmark::State& state) {
  video::ClockLine line;
  line.clockBase = video::SystemClock::Now();
  std::array<REFERENCE_TIME, 12> due;
  due.fill(1LL << 60);
  for (auto _ : state) {
    const REFERENCE_TIME now = video::SystemClock::Now();
    const REFERENCE_TIME videoNow = video::ScaleClockTime(line, now);
    line.clockBase = now;
    line.videoBase = videoNow;
    int fired = 0;
    for (const REFERENCE_TIME at : due) fired += at <= videoNow;
    benchmark::DoNotOptimize(fired);
    benchmark::DoNotOptimize(videoNow);
  }
}
BENCHMARK(TickFloor)->Name("TickWithTwelveRequests/floor:plain-line");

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
BENCHMARK(BM_GetTimeWhileRebasing)->Name("GetTimeWhileRebasing/ours");

/// A line one thread rebases and others read whole, through a sequence counter.
class SequencedLine {
 public:
  void Rebase(REFERENCE_TIME now) {
    const REFERENCE_TIME videoNow = Scale(now);
    m_sequence.fetch_add(1, std::memory_order_acq_rel);
    m_clockBase.store(now, std::memory_order_relaxed);
    m_videoBase.store(videoNow, std::memory_order_relaxed);
    m_sequence.fetch_add(1, std::memory_order_release);
  }
  REFERENCE_TIME Scale(REFERENCE_TIME t) const {
    video::ClockLine line;
    std::uint64_t before = 0;
    do {
      before = m_sequence.load(std::memory_order_acquire);
      line.clockBase = m_clockBase.load(std::memory_order_relaxed);
      line.videoBase = m_videoBase.load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
    } while ((before & 1) || before != m_sequence.load(std::memory_order_relaxed));
    return video::ScaleClockTime(line, t);
  }

 private:
  std::atomic<std::uint64_t> m_sequence{0};
  std::atomic<REFERENCE_TIME> m_clockBase{0}, m_videoBase{0};
};

void GetTimeFloor(benchmark::State& state) {
  SequencedLine line;
  line.Rebase(video::SystemClock::Now());
  std::atomic<bool> stop{false};
  std::thread rebaser([&] {
    while (!stop.load(std::memory_order_relaxed)) line.Rebase(video::SystemClock::Now());
  });
  for (auto _ : state) benchmark::DoNotOptimize(line.Scale(video::SystemClock::Now()));
  stop.store(true);
  rebaser.join();
}
BENCHMARK(GetTimeFloor)->Name("GetTimeWhileRebasing/floor:sequenced-line");

} // namespace
