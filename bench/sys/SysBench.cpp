// Costs of the system services that real-time paths use: signalling an event another thread
// waits for, and how late periodic timer ticks come after their deadlines (and how many were
// skipped because the timer thread was held up for more than a period).

#include "platform/sys/Event.h"
#include "platform/sys/MultimediaTimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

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
BENCHMARK(EventRoundTrip)->UseRealTime();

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

void RecordLateness(UINT id, UINT, sys::DWORD_PTR user, sys::DWORD_PTR, sys::DWORD_PTR) {
  auto& l = *reinterpret_cast<Lateness*>(user);
  const int n = l.ticks.load() + 1;
  // Lateness behind the grid point just passed; ticks missed by more than a period are skipped.
  const Clock::duration since = Clock::now() - l.start;
  const long gridPoint = static_cast<long>(since / l.period);
  const Clock::duration late = since - gridPoint * l.period;
  l.skipped = gridPoint - n;
  l.worst = std::max(l.worst, late);
  l.total += late;
  l.ticks.store(n);
  if (n == l.wanted) {
    sys::timeKillEvent(id);
    l.done.Set();
  }
}

// Lateness of 200 ticks of a periodic timer (the device clock runs at 1 to 4 ms).
void TimerTickLateness(benchmark::State& state) {
  const auto period = std::chrono::milliseconds(state.range(0));
  for (auto _ : state) {
    Lateness l;
    l.period = period;
    l.wanted = 200;
    l.start = Clock::now();
    sys::timeSetEvent(static_cast<UINT>(period.count()), 1, RecordLateness,
                      reinterpret_cast<sys::DWORD_PTR>(&l), sys::TIME_PERIODIC);
    l.done.Wait(sys::INFINITE);
    using us = std::chrono::duration<double, std::micro>;
    state.counters["mean_late_us"] = us(l.total).count() / l.wanted;
    state.counters["worst_late_us"] = us(l.worst).count();
    state.counters["skipped_ticks"] = static_cast<double>(l.skipped);
  }
}
BENCHMARK(TimerTickLateness)->Arg(1)->Arg(4)->Iterations(1)->UseRealTime();

} // namespace
