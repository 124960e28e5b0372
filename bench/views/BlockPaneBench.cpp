// The block pane painting a song of 100,000 events (one block of notes, one block of a
// controller curve) into an image, at two zooms, scrolled to the middle of the song; the right
// quarter repainted with the drawing cache kept and with it emptied before each paint; and
// beside them in the same run a bare QPainter loop drawing the same note lines and curve steps
// from an array (the floor).
#include "bench/PeerRatios.h"
#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"
#include "views/ui/CTrkBlkPane.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

/// The same lines drawn straight into `area` of an image, as the pane repaints only `area`.
void BareLoop(QImage& image, const QRect& area, const std::vector<QLine>& lines) {
  QPainter painter(&image);
  painter.setClipRect(area);
  painter.fillRect(area, QColor(0x4F, 0x51, 0x68));
  painter.setPen(QColor(0x50, 0x52, 0x62));
  for (const QLine& line : lines) painter.drawLine(line);
}

const QRect kWholePane(0, 0, kWidth, kHeight);
const QRect kRightQuarter(kWidth * 3 / 4, 0, kWidth / 4, kHeight);

/// The whole pane, the cache kept from the paint before; arg: ticks per pixel.
void PaintWholePane(benchmark::State& state) {
  Scene scene(static_cast<std::uint16_t>(state.range(0)));
  scene.Paint(kWholePane);
  for (auto _ : state) {
    scene.Paint(kWholePane);
    benchmark::DoNotOptimize(scene.image.constBits());
  }
}

/// The right quarter repainted; arg 1: the drawing cache kept, 0: emptied before each paint.
void RepaintRightQuarter(benchmark::State& state) {
  Scene scene(64);
  const bool cached = state.range(0) != 0;
  scene.Paint(kWholePane);
  for (auto _ : state) {
    if (!cached) {
      state.PauseTiming();
      scene.pane.Refresh().ClearDrawCache();
      state.ResumeTiming();
    }
    scene.Paint(kRightQuarter);
    benchmark::DoNotOptimize(scene.image.constBits());
  }
}

/// The floor of both: the visible lines of `area` at `ticksPerPixel`, drawn by the bare loop.
void BarePaint(benchmark::State& state, std::uint16_t ticksPerPixel, const QRect& area) {
  std::vector<QLine> lines;
  {
    Scene scene(ticksPerPixel);
    lines = VisibleLines(scene, area);
  }
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    BareLoop(image, area, lines);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["lines"] = double(lines.size());
}

void BarePaintWholePane(benchmark::State& state) {
  BarePaint(state, static_cast<std::uint16_t>(state.range(0)), kWholePane);
}
// The floor has no cache: the argument only pairs it with each of the pane's two cases.
void BareRepaintRightQuarter(benchmark::State& state) { BarePaint(state, 64, kRightQuarter); }

BENCHMARK(PaintWholePane)->Name("PaintWholePane/ours")->ArgName("ticks_per_pixel")->Arg(8)->Arg(64)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BarePaintWholePane)->Name("PaintWholePane/floor:bare-painter")->ArgName("ticks_per_pixel")
    ->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(RepaintRightQuarter)->Name("RepaintRightQuarter/ours")->ArgName("cached")->Arg(1)->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BareRepaintRightQuarter)->Name("RepaintRightQuarter/floor:bare-painter")->ArgName("cached")
    ->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
