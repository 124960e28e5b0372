// Refilling the Index list of 50,000 keywords: from the module's keyword cache (the library's
// keyword count unchanged) beside from the package library (a new count: the whole keyword
// list is fetched). Both runs are warm: the control, its list and the library exist already;
// only the refill is timed.
#include "content/navcontrol/CPathpaneCtrl.h"
#include "content/navcontrol/ModuleShared.h"
#include "content/navcontrol/tests/FakeCrateshelf.h"
#include "content/navcontrol/tests/FakeNavigation.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kKeywords = 50000;

struct Setup {
  Setup() {
    for (int i = 0; i < kKeywords; ++i) library->keywords.push_back(QStringLiteral("keyword%1").arg(i * 7919 % kKeywords));
    navcontrol::RegisteredNavigationManager() = static_cast<IPathwarden*>(manager.Get());
    navcontrol::PathpaneServices services;
    services.newLibrary = [this] { return com::ComPtr<ICrateshelfAccess>(library.Get()); };
    control = std::make_unique<navcontrol::CPathpaneCtrl>(nullptr, services);
  }
  ~Setup() {
    control.reset();
    navcontrol::RegisteredNavigationManager() = nullptr;
  }
  com::ComPtr<navcontrol::testing::FakeNavigationManager> manager =
      com::MakeObject<navcontrol::testing::FakeNavigationManager>();
  com::ComPtr<navcontrol::testing::FakeCrateshelf> library = com::MakeObject<navcontrol::testing::FakeCrateshelf>();
  std::unique_ptr<navcontrol::CPathpaneCtrl> control;
};

void FromCache(benchmark::State& state) {
  Setup setup;
  setup.control->Navigator().RefreshIndexList();
  for (auto _ : state) setup.control->Navigator().RefreshIndexList();
  state.SetItemsProcessed(state.iterations() * kKeywords);
}
BENCHMARK(FromCache)->Unit(benchmark::kMillisecond);

void FromLibrary(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    navcontrol::ModuleKeywordCache().count = -1;
    setup.control->Navigator().RefreshIndexList();
  }
  state.SetItemsProcessed(state.iterations() * kKeywords);
}
BENCHMARK(FromLibrary)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
