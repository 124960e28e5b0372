// The lyrics document following the song position after a jump back: a 3,000-element song
// (1,500 lines) in the program's player, the position moved from the last line to the middle,
// then UpdatePosition lays the pages out again from the first element. Warm: the song is read
// and built once before timing.
#include "platform/registry/tests/TestHome.h"
#include "plugins/lyrics/CVersepaneDocument.h"
#include "plugins/lyrics/tests/LyricSongFixture.h"
#include "plugins/lyrics/tests/LyricsTestSupport.h"
#include "pluginhost/CPluginManager.h"
#include "song/tests/FakeCoreMain.h"

#include <benchmark/benchmark.h>

namespace {

void UpdatePositionAfterJumpBack(benchmark::State& state) {
  registry::testing::TestHome home;
  // The song position comes from the device core's clock; a fake core holds it still.
  song::testing::FakeCoreMain core;
  song::CVelmoDoc song;
  song.AttachCore(&core);
  pluginhost::CPluginManager manager{&song, 0};
  const int lines = 1500;
  if (!lyricstest::FillLyrics(song, lines)) {
    state.SkipWithError("the song refused the lyrics");
    return;
  }
  lyricstest::FakeFontEnumerator fonts;
  fonts.Add(0, "Arial");
  lyricstest::FakeTextMeasure measure;
  auto doc = com::MakeObject<lyrics::CVersepaneDocument>();
  doc->SetTextSystem(&fonts, &measure);
  doc->SetClientSize(600, 400);
  com::ComPtr<IMPInitialise> init;
  DWORD flags = 0;
  if (FAILED(doc.As(init)) || FAILED(init->MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags))) {
    state.SkipWithError("no connection");
    return;
  }
  doc->ReadSongEvents();
  if (!doc->Rebuild() || doc->Elements().GetCount() < 3000) {
    state.SkipWithError("no elements");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    core.position.ticks = (lines - 1) * 960;
    doc->UpdatePosition();
    core.position.ticks = (lines / 2) * 960;
    state.ResumeTiming();
    benchmark::DoNotOptimize(doc->UpdatePosition());
  }
  state.counters["elements"] = static_cast<double>(doc->Elements().GetCount());
  doc->MPDisconnect();
  song.AttachCore(nullptr);
}

} // namespace

BENCHMARK(UpdatePositionAfterJumpBack)->Unit(benchmark::kMicrosecond);
