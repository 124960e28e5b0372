// Refilling the Index list of 1,000, 10,000 and 100,000 keywords: from the module's keyword
// cache (the library's keyword count unchanged) beside from the package library (a new count:
// the whole keyword list is fetched). Both runs are warm: the control, its list and the
// library exist already; only the refill is timed. The floor of each is a plain QListWidget
// refilled with the same keywords sorted the same way and their widths measured for the
// horizontal extent; from the library, the keywords also go to UTF-16 strings and back, as
// the fake library's list and the control's reading of it do.
#include "bench/PeerRatios.h"
#include "content/navcontrol/CPathpaneCtrl.h"
#include "content/navcontrol/ModuleShared.h"
#include "content/navcontrol/tests/FakeCrateshelf.h"
#include "content/navcontrol/tests/FakeNavigation.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

QStringList Keywords(int count) {
  QStringList keywords;
  for (int i = 0; i < count; ++i)
    keywords.push_back(QStringLiteral("keyword%1").arg(static_cast<qint64>(i) * 7919 % count));
  return keywords;
}

struct Setup {
  explicit Setup(int keywords) {
    library->keywords = Keywords(keywords);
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
  Setup setup(static_cast<int>(state.range(0)));
  setup.control->Navigator().RefreshIndexList();
  for (auto _ : state) setup.control->Navigator().RefreshIndexList();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FromLibrary(benchmark::State& state) {
  Setup setup(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    navcontrol::ModuleKeywordCache().count = -1;
    setup.control->Navigator().RefreshIndexList();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// The floor's refill: the list emptied, the keywords sorted case-insensitively, added, and the
/// widest one's width set as the horizontal extent.
void RefillPlainList(QListWidget& list, QStringList keywords) {
  list.setUpdatesEnabled(false);
  list.clear();
  std::stable_sort(keywords.begin(), keywords.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  list.addItems(keywords);
  const QFontMetrics metrics = list.fontMetrics();
  int widest = 0;
  for (const QString& keyword : keywords) widest = std::max(widest, metrics.horizontalAdvance(keyword));
  list.setMinimumWidth(widest);
  list.setUpdatesEnabled(true);
}

void PlainFromCache(benchmark::State& state) {
  const QStringList keywords = Keywords(static_cast<int>(state.range(0)));
  QListWidget list;
  RefillPlainList(list, keywords);
  for (auto _ : state) RefillPlainList(list, keywords);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void PlainFromLibrary(benchmark::State& state) {
  const QStringList keywords = Keywords(static_cast<int>(state.range(0)));
  QListWidget list;
  for (auto _ : state) {
    std::vector<std::u16string> texts;
    texts.reserve(static_cast<std::size_t>(keywords.size()));
    for (const QString& keyword : keywords) texts.push_back(keyword.toStdU16String());
    QStringList read;
    read.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::u16string& text : texts) read.push_back(QString::fromStdU16String(text));
    RefillPlainList(list, std::move(read));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("keywords")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(FromCache)->Name("IndexListFromCache/ours")->Apply(Sizes);
BENCHMARK(PlainFromCache)->Name("IndexListFromCache/floor:plain-list-widget")->Apply(Sizes);
BENCHMARK(FromLibrary)->Name("IndexListFromLibrary/ours")->Apply(Sizes);
BENCHMARK(PlainFromLibrary)->Name("IndexListFromLibrary/floor:plain-list-widget")->Apply(Sizes);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return bench::RunWithPeerRatios(argc, argv);
}
