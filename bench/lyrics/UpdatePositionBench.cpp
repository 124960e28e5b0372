// The lyrics document following the song position after a jump back: a 3,000-element song
// (1,500 lines) in the program's player, the position moved from the last line to the middle,
// then UpdatePosition lays the pages out again from the first element. Warm: the song is read
// and built once before timing. The floor lays out the same elements from a plain array with
// the same text measure: every element's width measured and placed, lines broken at the line
// ends and the pane's width, pages of the document's lines per page, from the first element
// until the page that holds the new position, then the page after it.
#include "bench/PeerRatios.h"
#include "platform/registry/tests/TestHome.h"
#include "plugins/lyrics/CVersepaneDocument.h"
#include "plugins/lyrics/tests/LyricSongFixture.h"
#include "plugins/lyrics/tests/LyricsTestSupport.h"
#include "pluginhost/CPluginManager.h"
#include "song/tests/FakeCoreMain.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 1500;
constexpr int kWidth = 600;

/// The song's lyrics in the program's document, read and built once.
struct LyricsSong {
  registry::testing::TestHome home;
  // The song position comes from the device core's clock; a fake core holds it still.
  song::testing::FakeCoreMain core;
  song::CVelmoDoc song;
  std::unique_ptr<pluginhost::CPluginManager> manager;
  lyricstest::FakeFontEnumerator fonts;
  lyricstest::FakeTextMeasure measure;
  com::ComPtr<lyrics::CVersepaneDocument> doc = com::MakeObject<lyrics::CVersepaneDocument>();
  bool ready = false;

  LyricsSong() {
    song.AttachCore(&core);
    manager = std::make_unique<pluginhost::CPluginManager>(&song, 0);
    if (!lyricstest::FillLyrics(song, kLines)) return;
    fonts.Add(0, "Arial");
    doc->SetTextSystem(&fonts, &measure);
    doc->SetClientSize(kWidth, 400);
    com::ComPtr<IMPInitialise> init;
    DWORD flags = 0;
    if (FAILED(doc.As(init)) || FAILED(init->MPConnect(manager->GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags))) return;
    m_connected = true;
    doc->ReadSongEvents();
    ready = doc->Rebuild() && doc->Elements().GetCount() >= 3000;
  }
  ~LyricsSong() {
    if (m_connected) doc->MPDisconnect();
    song.AttachCore(nullptr);
  }

 private:
  bool m_connected = false;
};

void UpdatePositionAfterJumpBack(benchmark::State& state) {
  LyricsSong fixture;
  if (!fixture.ready) return state.SkipWithError("the song's lyrics were not built");
  lyrics::CVersepaneDocument& doc = *fixture.doc.Get();
  for (auto _ : state) {
    state.PauseTiming();
    fixture.core.position.ticks = (kLines - 1) * 960;
    doc.UpdatePosition();
    fixture.core.position.ticks = (kLines / 2) * 960;
    state.ResumeTiming();
    benchmark::DoNotOptimize(doc.UpdatePosition());
  }
  state.counters["elements"] = static_cast<double>(doc.Elements().GetCount());
}
BENCHMARK(UpdatePositionAfterJumpBack)->Name("LyricsJumpBack/ours")->Unit(benchmark::kMicrosecond);

struct PlainElement {
  std::int64_t time;
  std::string text;
  bool lineBreak;
};

/// One laid-out page: its elements' places, where the next page starts and its last tick.
struct PlainPage {
  std::vector<int> x, line;
  std::size_t next = 0;
  std::int64_t lastTime = 0;
};

/// Lays out the page that starts at element `first`.
void LayOutPage(const std::vector<PlainElement>& elements, std::size_t first, int linesPerPage,
                const lyrics::ITextMeasure& measure, PlainPage& page) {
  page.x.clear();
  page.line.clear();
  int x = 0, line = 0;
  std::size_t i = first;
  for (; i < elements.size() && line < linesPerPage; ++i) {
    const PlainElement& e = elements[i];
    const int width = measure.TextWidth(lyrics::FontRole::Lyric, e.text);
    if (x + width > kWidth && x > 0) {
      x = 0;
      ++line;
    }
    page.x.push_back(x);
    page.line.push_back(line);
    page.lastTime = e.time;
    x += width;
    if (e.lineBreak) {
      x = 0;
      ++line;
    }
  }
  page.next = i;
}

void PlainLayoutAfterJumpBack(benchmark::State& state) {
  LyricsSong fixture;
  if (!fixture.ready) return state.SkipWithError("the song's lyrics were not built");
  std::vector<PlainElement> elements;
  const lyrics::CLyricElementList& list = fixture.doc->Elements();
  for (std::size_t i = 0; i < list.GetCount(); ++i)
    elements.push_back({list.GetAt(i)->time, list.GetAt(i)->text, list.GetAt(i)->IsLineBreak()});
  const int linesPerPage = fixture.doc->LinesPerPage();
  const std::int64_t tick = (kLines / 2) * 960;
  PlainPage page, nextPage;
  for (auto _ : state) {
    std::size_t first = 0;
    do {
      LayOutPage(elements, first, linesPerPage, fixture.measure, page);
      first = page.next;
    } while (page.lastTime < tick && first < elements.size());
    LayOutPage(elements, first, linesPerPage, fixture.measure, nextPage);
    benchmark::DoNotOptimize(nextPage.x.data());
  }
  state.counters["elements"] = static_cast<double>(elements.size());
  state.counters["lines_per_page"] = linesPerPage;
}
BENCHMARK(PlainLayoutAfterJumpBack)->Name("LyricsJumpBack/floor:plain-layout")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
