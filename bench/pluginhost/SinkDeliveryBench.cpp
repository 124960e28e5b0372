// Delivery of the song position and of change messages to every connected client
// (CPluginManager::FireTime and FireNotify through the connection points), beside a libsigc++
// signal emitting to as many slots doing the same work (the position or the message's value
// added to a sum). Both sides are warm: the sinks and slots are connected before timing; each
// iteration is one delivery to all of them, for 1 to 1,000 clients.

#include "platform/com/ComObject.h"
#include "pluginhost/CPluginManager.h"

#include <benchmark/benchmark.h>
#include <sigc++/sigc++.h>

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

/// A libsigc++ signal of `count` slots, each adding what it is given to one sum.
template <class Argument>
struct SigcSlots {
  explicit SigcSlots(long count) {
    for (long i = 0; i < count; ++i) signal.connect([this](Argument value) { sum += Value(value); });
  }
  static long long Value(long long time) { return time; }
  static long long Value(const tagMPMSG* message) { return message->dwValue; }
  sigc::signal<void(Argument)> signal;
  long long sum = 0;
};

void FireTimeOurs(benchmark::State& state) {
  Connected connected(static_cast<int>(state.range(0)));
  LONG t = 0;
  for (auto _ : state) connected.manager.FireTime(++t);
  benchmark::DoNotOptimize(connected.sinks.front()->Sum());
}

void FireTimeSigc(benchmark::State& state) {
  SigcSlots<long long> slots(state.range(0));
  long long t = 0;
  for (auto _ : state) slots.signal.emit(++t);
  benchmark::DoNotOptimize(slots.sum);
}

tagMPMSG ChangeMessage() {
  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_DATA_CHANGED;
  message.dwValue = 1;
  return message;
}

void FireNotifyOurs(benchmark::State& state) {
  Connected connected(static_cast<int>(state.range(0)));
  tagMPMSG message = ChangeMessage();
  for (auto _ : state) connected.manager.FireNotify(&message);
  benchmark::DoNotOptimize(connected.sinks.front()->Sum());
}

void FireNotifySigc(benchmark::State& state) {
  SigcSlots<const tagMPMSG*> slots(state.range(0));
  const tagMPMSG message = ChangeMessage();
  for (auto _ : state) slots.signal.emit(&message);
  benchmark::DoNotOptimize(slots.sum);
}

} // namespace

BENCHMARK(FireTimeOurs)->Name("FireTime/ours")->RangeMultiplier(10)->Range(1, 1000);
BENCHMARK(FireTimeSigc)->Name("FireTime/peer:libsigc++")->RangeMultiplier(10)->Range(1, 1000);
BENCHMARK(FireNotifyOurs)->Name("FireNotify/ours")->RangeMultiplier(10)->Range(1, 1000);
BENCHMARK(FireNotifySigc)->Name("FireNotify/peer:libsigc++")->RangeMultiplier(10)->Range(1, 1000);
