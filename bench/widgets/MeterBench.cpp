// A redraw of a 256-row activity meter (audio levels lighting all nine segments, warm) beside
// a bare QPainter loop that fills the same rectangles into an image of the same size (the
// floor), in one run. The ratio is printed after the table.
#include "bench/PeerRatios.h"
#include "widgets/CLevelMeterWnd.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The benched widget is 30 pixels wide and 256 × 20 = 5120 pixels high. Both benchmarks size their
// images from these three constants, so they paint the same area and their times stay comparable.
constexpr int kRows = 256;
constexpr int kRowHeight = 20;
constexpr int kWidth = 30;

// Qt widgets need a live QApplication, so each benchmark calls this before anything else. The
// static locals build it once, on the first call, and keep argc and argv alive as long as the
// application that refers to them. The platform variable must be set before the constructor runs,
// because the constructor picks the platform plugin; "offscreen" needs no display.
QApplication& App() {
  static int argc = 1;
  static char name[] = "widgets_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

// Only the addresses matter: each element gives its row a distinct identity, and its value is not
// read here.
int g_tracks[kRows];

struct LoudRows : widgets::LevelMeterRows {
  int TopRowCount() const override { return kRows; }
  widgets::MeterRow TopRow(int index) const override { return {&g_tracks[index], kRowHeight}; }
  int ChildCount(int) const override { return 0; }
  widgets::MeterRow Child(int, int) const override { return {}; }
  const void* CurrentTrack() const override { return &g_tracks[0]; }
  bool Playing() const override { return true; }
  bool TrackLevel(const void*, float& level, int& kind) const override {
    level = 0.7f;
    kind = 0;
    return true;
  }
};

/// The rectangles one meter cell fills: line, two frames, well and nine segments.
void FillCellBare(QPainter& painter, int top) {
  // The cell stops one column short of the widget width. For top = 20 it covers x 0 to 28 and y 20
  // to 39, and column 29 is left to the caller, which fills it once for all rows.
  const QRect cell(0, top, kWidth - 1, kRowHeight);
  painter.fillRect(QRect(0, cell.bottom(), cell.width(), 1), Qt::black);
  // The gray top and left edges stop one pixel short, so the dark right and bottom edges own the
  // shared corners.
  for (const QRect& frame : {cell.adjusted(0, 0, 0, -1), widgets::CLevelMeterWnd::WellOf(cell).adjusted(-1, -1, 1, 1)}) {
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width() - 1, 1), Qt::gray);
    painter.fillRect(QRect(frame.left(), frame.top(), 1, frame.height() - 1), Qt::gray);
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), Qt::darkGray);
    painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), Qt::darkGray);
  }
  const QRect well = widgets::CLevelMeterWnd::WellOf(cell);
  painter.fillRect(well, Qt::black);
  // One-pixel segments on every second column: nine of them span 17 columns, from well.left() to
  // well.left() + 16.
  for (int i = 0; i < 9; ++i) painter.fillRect(QRect(well.left() + 2 * i, well.top() + 1, 1, well.height() - 2), Qt::green);
}

void MeterRedraw(benchmark::State& state) {
  App();
  LoudRows rows;
  widgets::CLevelMeterWnd meter(&rows);
  meter.resize(kWidth, kRows * kRowHeight);
  QImage image(meter.size(), QImage::Format_RGB32);
  meter.render(&image);  // warm
  for (auto _ : state) {
    meter.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(MeterRedraw)->Name("MeterRedraw/ours")->Unit(benchmark::kMicrosecond);

void BarePainterRedraw(benchmark::State& state) {
  App();
  QImage image(kWidth, kRows * kRowHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(185, 185, 196));
    for (int row = 0; row < kRows; ++row) FillCellBare(painter, row * kRowHeight);
    painter.fillRect(QRect(kWidth - 1, 0, 1, image.height()), Qt::black);
    // Painting is ended inside the timed loop, before the pixels are handed to DoNotOptimize.
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BarePainterRedraw)->Name("MeterRedraw/floor:bare-painter")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
