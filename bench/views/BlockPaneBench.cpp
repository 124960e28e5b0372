// The block pane painting a song of 100,000 events (one block of notes, one block of a
// controller curve) into an image, at two zooms, scrolled to the middle of the song; the right
// quarter repainted with the drawing cache kept and with it emptied before each paint; and
// beside them in the same run a bare QPainter loop drawing the same note lines and curve steps
// from an array. Prints each time per paint and the ratio to the bare loop.
#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"
#include "views/ui/CTrkBlkPane.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kEventsPerBlock = 50000;
constexpr int kSpacing = 120;  // ticks between events
constexpr int kController = 7;
constexpr int kWidth = 1600;
constexpr int kHeight = 300;

QApplication& App() {
  static int argc = 1;
  static char name[] = "views_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The pane keeps its settings under a scratch home that goes with the run.
  static QTemporaryDir home;
  setenv("ZOLM_HOME", home.path().toLocal8Bit().constData(), 1);
  static QApplication app(argc, argv);
  return app;
}

struct Owner : views::IBlockPaneOwner {
  void UpdateHorizontalRange() override {}
  void SetContext(std::int32_t, std::int32_t) override {}
  void RowsRebuilt() override {}
};

/// Two MIDI tracks: notes on the first, controller 7 on the second, each one long block.
void MakeSong(song::CVelmoDoc& doc) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  doc.DeleteAllTracks(false);
  doc.BeginUndo("Bench");
  for (int t = 1; t <= 2; ++t) {
    song::SongTrackInfo info;
    info.index = t;
    info.paramViewMask = t == 1 ? MPNOTE_ON : MPCNTRL_CHNG;
    info.paramBytes[0] = kController;
    const song::Position track = doc.InsertTrack(info, true, 0);
    song::SongBlockInfo block;
    block.end = kEventsPerBlock * kSpacing;
    const song::Position b = doc.InsertBlock(track, block, true, 0);
    for (int i = 0; i < kEventsPerBlock; ++i) {
      song::SongEventData d;
      d.time = i * kSpacing;
      d.type = t == 1 ? MPNOTE_ON : MPCNTRL_CHNG;
      d.data[0] = static_cast<std::uint8_t>(t == 1 ? 40 + i % 48 : kController);
      d.data[1] = static_cast<std::uint8_t>(i % 128);
      d.length = t == 1 ? kSpacing / 2 : 0;
      doc.InsertEvent(track, b, d, false, 0);
    }
  }
  doc.EndUndo(true);
  doc.ClearUndoHistory();
}

/// The song and a pane over it scrolled to the song's middle at `ticksPerPixel`.
struct Scene {
  explicit Scene(std::uint16_t ticksPerPixel) {
    MakeSong(doc);
    rows.Rebuild(doc);
    rows.SetRowZoom(20);  // rows of a useful height
    pane.resize(kWidth, kHeight);
    pane.SetTicksPerPixel(ticksPerPixel);
    pane.RebuildAll();
    pane.ScrollContents(pane.TickToX(kEventsPerBlock * kSpacing / 2), 0);
    image.fill(Qt::black);
  }
  void Paint(const QRect& area) { pane.render(&image, area.topLeft(), QRegion(area)); }

  QApplication& app = App();
  song::CVelmoDoc doc;
  views::TrackRows rows;
  Owner owner;
  views::CTrkBlkPane pane{nullptr, doc, rows, owner, nullptr};
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
};

/// The lines the pane draws for the visible events, as the bare loop draws them.
std::vector<QLine> VisibleLines(const Scene& s, const QRect& area) {
  std::vector<QLine> lines;
  const int scrollX = s.pane.GetScrollOrigin().x();
  const std::int32_t first = s.pane.XToTick(area.left() + scrollX);
  const std::int32_t last = s.pane.XToTick(area.right() + 1 + scrollX);
  const int tpp = s.pane.TicksPerPixel();
  int y = 0;
  for (int i = first / kSpacing; i * kSpacing <= last && i < kEventsPerBlock; ++i) {
    const int x = i * kSpacing / tpp - scrollX;
    const int noteY = 5 + 80 * (128 - (40 + i % 48)) / 128;
    lines.emplace_back(x, noteY, std::max(x, (i * kSpacing + kSpacing / 2) / tpp - scrollX - 1), noteY);
    const int curveY = 100 + 80 * (128 - i % 128) / 128;
    lines.emplace_back(x, y, x, curveY);
    lines.emplace_back(x, curveY, (i + 1) * kSpacing / tpp - scrollX, curveY);
    y = curveY;
  }
  return lines;
}

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, Clock::duration pane, Clock::duration bare) {
  const double n = double(state.iterations());
  const double paneUs = std::chrono::duration<double, std::micro>(pane).count() / n;
  const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
  state.counters["pane_us"] = paneUs;
  state.counters["bare_us"] = bareUs;
  state.counters["ratio"] = bareUs > 0 ? paneUs / bareUs : 0;
}

/// The same lines drawn straight into `area` of an image, as the pane repaints only `area`.
void BareLoop(QImage& image, const QRect& area, const std::vector<QLine>& lines) {
  QPainter painter(&image);
  painter.setClipRect(area);
  painter.fillRect(area, QColor(0x4F, 0x51, 0x68));
  painter.setPen(QColor(0x50, 0x52, 0x62));
  for (const QLine& line : lines) painter.drawLine(line);
}

/// The whole pane, the cache kept from the paint before; arg: ticks per pixel.
void BM_PaintWholePane(benchmark::State& state) {
  Scene scene(static_cast<std::uint16_t>(state.range(0)));
  const QRect all(0, 0, kWidth, kHeight);
  const std::vector<QLine> lines = VisibleLines(scene, all);
  QImage bare(kWidth, kHeight, QImage::Format_RGB32);
  scene.Paint(all);
  Clock::duration paneTime{}, bareTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    scene.Paint(all);
    const auto middle = Clock::now();
    BareLoop(bare, all, lines);
    bareTime += Clock::now() - middle;
    paneTime += middle - start;
    benchmark::DoNotOptimize(scene.image.constBits());
  }
  state.counters["lines"] = double(lines.size());
  Report(state, paneTime, bareTime);
}
BENCHMARK(BM_PaintWholePane)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

/// The right quarter repainted; arg 1: the drawing cache kept, 0: emptied before each paint.
void BM_RepaintRightQuarter(benchmark::State& state) {
  Scene scene(64);
  const bool cached = state.range(0) != 0;
  const QRect quarter(kWidth * 3 / 4, 0, kWidth / 4, kHeight);
  const std::vector<QLine> lines = VisibleLines(scene, quarter);
  QImage bare(kWidth, kHeight, QImage::Format_RGB32);
  scene.Paint(QRect(0, 0, kWidth, kHeight));
  Clock::duration paneTime{}, bareTime{};
  for (auto _ : state) {
    if (!cached) scene.pane.Refresh().ClearDrawCache();
    const auto start = Clock::now();
    scene.Paint(quarter);
    const auto middle = Clock::now();
    BareLoop(bare, quarter, lines);
    bareTime += Clock::now() - middle;
    paneTime += middle - start;
    benchmark::DoNotOptimize(scene.image.constBits());
  }
  Report(state, paneTime, bareTime);
}
BENCHMARK(BM_RepaintRightQuarter)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
