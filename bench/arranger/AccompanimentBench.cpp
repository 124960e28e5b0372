// Live accompaniment: 3 minutes (90 measures of 4/4 at 120 beats per minute) of our 4/4 style,
// a block per 8 measures alternating "Main A" and "Main B", with a chord change every half
// measure, rendered in 50-ms windows (96 ticks). Reports the time per window beside the
// window's length, the budget a live window has.
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/styles/StyleBlockList.h"
#include "plugins/arranger/tests/FakeBlockHost.h"
#include "plugins/arranger/tests/RecordingEventList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace arranger;

constexpr DWORD kMeasures = 90;
constexpr DWORD kWindowTicks = 96; // 50 ms at 120 beats per minute, 960 ticks per quarter
constexpr double kWindowSeconds = 0.05;

/// The 90 measures of the style laid as blocks, over a host that answers the chords.
struct Accompaniment {
  Accompaniment() {
    const std::uint32_t roots[4] = {0x00007F7F, 0x09087F7F, 0x05007F7F, 0x07137F7F};
    for (DWORD half = 0; half < 2 * kMeasures; ++half) host.chords.push_back({half * 1920, roots[half % 4]});
    if (!file.Load(std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/vusk-pop-44.stx", 960)) return;
    const DWORD tracks[16] = {0, 0, 0, 0, 0, 0, 0, 0, 25, 26, 27, 28, 29, 30, 31, 32};
    for (DWORD top = 0; top < kMeasures * 3840; top += 8 * 3840) {
      auto block = std::make_unique<CStyleBlk>(&host);
      const int section = (top / (8 * 3840)) % 2 ? 4 : 0; // "Main B", "Main A"
      block->LoadSection(&file, section, top, std::min(top + 8 * 3840, kMeasures * 3840), 960, tracks, tracks, 1.0);
      block->SetShown(true);
      list.AddStyle(top, std::move(block), true);
    }
    host.firstBlock = list.FirstBlock();
    loaded = true;
  }

  /// The whole song, window by window, into `sink`.
  void Play(arrangertest::RecordingEventList& sink) {
    list.StartStyles(0, &sink, true, false);
    for (DWORD from = 0; from < kMeasures * 3840; from += kWindowTicks) {
      list.RunStyles(from, from + kWindowTicks - 1, &sink);
    }
    list.StopStyles(&sink);
  }

  arrangertest::FakeBlockHost host;
  CStyleFile file;
  StyleBlockList list;
  bool loaded = false;
};

/// The counters of the benchmark's plays of the song, which handed `events` events to the sink.
void CountWindows(benchmark::State& state, long windows, long events) {
  state.counters["window_seconds"] = kWindowSeconds;
  state.counters["seconds_per_window"] =
      benchmark::Counter(static_cast<double>(windows), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["events_per_play"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}

void BM_AccompanimentWindows(benchmark::State& state) {
  Accompaniment accompaniment;
  if (!accompaniment.loaded) return state.SkipWithError("style set not built");
  arrangertest::RecordingEventList sink;
  sink.keep = false;
  for (auto _ : state) accompaniment.Play(sink);
  CountWindows(state, static_cast<long>(state.iterations() * (kMeasures * 3840 / kWindowTicks)), sink.count);
}

} // namespace

BENCHMARK(BM_AccompanimentWindows)->Name("AccompanimentWindows/ours")->Unit(benchmark::kMillisecond);
