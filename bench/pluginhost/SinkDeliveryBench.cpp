// Delivery of the song position and of change messages to every connected client
// (CPluginManager::FireTime and FireNotify through the connection points), beside a libsigc++
// signal emitting to as many slots doing the same work. Both sides are warm: the sinks and
// slots are connected before timing; each iteration is one delivery to all of them. The ratio
// is printed as the counter "ratio_to_sigc" on the manager's rows (time per delivery of ours
// divided by libsigc++'s for the same count, measured in the same run).

#include "platform/com/ComObject.h"
#include "pluginhost/CPluginManager.h"

#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

#include <chrono>
#include <map>
#include <vector>

namespace {

/// A client that counts what it receives.
class CountingSink final : public com::ComObject<IMPTimeSink, IMPNotificationSink> {
 public:
  HRESULT MPOnTime(LONGLONG time) override {
    m_sum += time;
    return S_OK;
  }
  HRESULT MPNotify(tagMPMSG* message) override {
    m_sum += message->dwValue;
    return S_OK;
  }
  long long Sum() const { return m_sum; }

 private:
  long long m_sum = 0;
};

struct Connected {
  pluginhost::CPluginManager manager;
  std::vector<com::ComPtr<CountingSink>> sinks;
  explicit Connected(int count) {
    com::ComPtr<IConnectionPoint> time;
    com::ComPtr<IConnectionPoint> notify;
    manager.FindConnectionPoint(IMPTimeSink::kIid, time.Put());
    manager.FindConnectionPoint(IMPNotificationSink::kIid, notify.Put());
    for (int i = 0; i < count; ++i) {
      sinks.push_back(com::MakeObject<CountingSink>());
      DWORD cookie = 0;
      time->Advise(static_cast<IMPTimeSink*>(sinks.back().Get()), &cookie);
      notify->Advise(static_cast<IMPNotificationSink*>(sinks.back().Get()), &cookie);
    }
  }
};

/// Seconds per delivery of libsigc++ for each slot count, filled by its rows (run first).
std::map<long, double> g_sigcSeconds;

double Measure(benchmark::State& state, auto&& deliver) {
  const auto start = std::chrono::steady_clock::now();
  std::int64_t n = 0;
  for (auto _ : state) {
    deliver();
    ++n;
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return n ? spent.count() / static_cast<double>(n) : 0;
}

void SigcEmit(benchmark::State& state) {
  long long sum = 0;
  sigc::signal<void(long long)> signal;
  for (long i = 0; i < state.range(0); ++i) signal.connect([&sum](long long t) { sum += t; });
  long long t = 0;
  g_sigcSeconds[state.range(0)] = Measure(state, [&] { signal.emit(++t); });
  benchmark::DoNotOptimize(sum);
}

void FireTime(benchmark::State& state) {
  Connected connected(static_cast<int>(state.range(0)));
  LONG t = 0;
  const double seconds = Measure(state, [&] { connected.manager.FireTime(++t); });
  if (g_sigcSeconds.count(state.range(0)) && g_sigcSeconds[state.range(0)] > 0)
    state.counters["ratio_to_sigc"] = seconds / g_sigcSeconds[state.range(0)];
  benchmark::DoNotOptimize(connected.sinks.front()->Sum());
}

void FireNotify(benchmark::State& state) {
  Connected connected(static_cast<int>(state.range(0)));
  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_DATA_CHANGED;
  message.dwValue = 1;
  const double seconds = Measure(state, [&] { connected.manager.FireNotify(&message); });
  if (g_sigcSeconds.count(state.range(0)) && g_sigcSeconds[state.range(0)] > 0)
    state.counters["ratio_to_sigc"] = seconds / g_sigcSeconds[state.range(0)];
  benchmark::DoNotOptimize(connected.sinks.front()->Sum());
}

} // namespace

BENCHMARK(SigcEmit)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(FireTime)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(FireNotify)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
