// Costs of the system services that real-time paths use: signalling an event another thread
// waits for, and how late periodic timer ticks come after their deadlines (and how many were
// skipped because the timer thread was held up for more than a period). Each beside its floor:
// the round trip through two C++ binary semaphores, and a thread sleeping to each deadline
// with clock_nanosleep; the lateness counters of both sides are the figures to compare.

#include "bench/PeerRatios.h"
#include "platform/sys/Event.h"
#include "platform/sys/MultimediaTimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

// One round trip: this thread sets `ping`, a partner waiting on it sets `pong`.
void EventRoundTrip(benchmark::State& state) {
  sys::Event ping(sys::EventReset::Auto);
  sys::Event pong(sys::EventReset::Auto);
  std::atomic<bool> stop{false};
  std::thread partner([&] {
    while (ping.Wait(sys::INFINITE) == sys::WAIT_OBJECT_0 && !stop.load()) {
      pong.Set();
    }
  });
  for (auto _ : state) {
    ping.Set();
    pong.Wait(sys::INFINITE);
  }
  stop = true;
  ping.Set();
  partner.join();
}
BENCHMARK(EventRoundTrip)->Name("EventRoundTrip/ours")->UseRealTime();

// The floor: the same round trip through two binary semaphores.
void SemaphoreRoundTrip(benchmark::State& state) {
  std::binary_semaphore ping(0), pong(0);
  std::atomic<bool> stop{false};
  std::thread partner([&] {
    for (;;) {
      ping.acquire();
      if (stop.load()) break;
      pong.release();
    }
  });
  for (auto _ : state) {
    ping.release();
    pong.acquire();
  }
  stop = true;
  ping.release();
  partner.join();
}
BENCHMARK(SemaphoreRoundTrip)->Name("EventRoundTrip/floor:binary-semaphores")->UseRealTime();

struct Lateness {
  Clock::time_point start;
  std::chrono::milliseconds period{};
  std::atomic<int> ticks{0};
  Clock::duration worst{};
  Clock::duration total{};
  long skipped = 0;
  sys::Event done{sys::EventReset::Manual};
  int wanted = 0;
};

// Records the tick just come; true when it was the last one wanted.
bool RecordTick(Lateness& l) {
  const int n = l.ticks.load() + 1;
  // Lateness behind the grid point just passed; ticks missed by more than a period are skipped.
  const Clock::duration since = Clock::now() - l.start;
  const long gridPoint = static_cast<long>(since / l.period);
  const Clock::duration late = since - gridPoint * l.period;
  l.skipped = gridPoint - n;
  l.worst = std::max(l.worst, late);
  l.total += late;
  l.ticks.store(n);
  return n == l.wanted;
}

void RecordLateness(UINT id, UINT, sys::DWORD_PTR user, sys::DWORD_PTR, sys::DWORD_PTR) {
  auto& l = *reinterpret_cast<Lateness*>(user);
  if (RecordTick(l)) {
    sys::timeKillEvent(id);
    l.done.Set();
  }
}

constexpr int kTicks = 200;

void SetLatenessCounters(benchmark::State& state, const Lateness& l) {
  using us = std::chrono::duration<double, std::micro>;
  state.counters["mean_late_us"] = us(l.total).count() / l.wanted;
  state.counters["worst_late_us"] = us(l.worst).count();
  state.counters["skipped_ticks"] = static_cast<double>(l.skipped);
}

// Lateness of 200 ticks per iteration; `runTicks` delivers them to RecordTick and returns
// after the last one. The mean lateness is the benchmark's time, so that the results file's
// ratio compares lateness (both sides run the same 200 periods).
template <class RunTicks>
void MeasureLateness(benchmark::State& state, RunTicks runTicks) {
  const auto period = std::chrono::milliseconds(state.range(0));
  for (auto _ : state) {
    Lateness l;
    l.period = period;
    l.wanted = kTicks;
    l.start = Clock::now();
    runTicks(l);
    SetLatenessCounters(state, l);
    state.SetIterationTime(std::chrono::duration<double>(l.total).count() / l.wanted);
  }
}

// The periodic timer (the device clock runs at 1 to 4 ms).
void TimerTickLateness(benchmark::State& state) {
  MeasureLateness(state, [](Lateness& l) {
    sys::timeSetEvent(static_cast<UINT>(l.period.count()), 1, RecordLateness, reinterpret_cast<sys::DWORD_PTR>(&l),
                      sys::TIME_PERIODIC);
    l.done.Wait(sys::INFINITE);
  });
}
BENCHMARK(TimerTickLateness)->Name("TimerTickLateness/ours")->ArgName("period_ms")->Arg(1)->Arg(4)->Iterations(1)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: a thread that sleeps to each grid point of the steady clock (CLOCK_MONOTONIC) with
// clock_nanosleep and records its lateness the same way; like the timer's thread it asks for
// real-time scheduling (where the system allows it) and a timer slack of 1 ns.
void SleepingThreadLateness(benchmark::State& state) {
  MeasureLateness(state, [](Lateness& l) {
    std::thread ticker([&] {
      sched_param param{};
      param.sched_priority = sched_get_priority_min(SCHED_FIFO);
      sched_setscheduler(0, SCHED_FIFO, &param);
      prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
      for (int n = 1; n <= l.wanted; ++n) {
        const auto due = std::chrono::duration_cast<std::chrono::nanoseconds>((l.start + n * l.period).time_since_epoch());
        const timespec deadline{static_cast<time_t>(due.count() / 1'000'000'000), static_cast<long>(due.count() % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) != 0) {
        }
        RecordTick(l);
      }
    });
    ticker.join();
  });
}
BENCHMARK(SleepingThreadLateness)->Name("TimerTickLateness/floor:clock-nanosleep")->ArgName("period_ms")->Arg(1)
    ->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
