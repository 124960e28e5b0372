// The window shape of a 1000 × 736 picture: our row-run region against Qt's own mask region
// (QRegion of the QBitmap from createMaskFromColor), on the same picture, both warm. The
// picture is the size of a main-frame skin bitmap with a rounded, holed shape on white.
#include "bench/PeerRatios.h"
#include "content/windows/ui/SkinPainting.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QGuiApplication& App() {
  static int argc = 1;
  static char name[] = "windows_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
  return app;
}

const QImage& Picture() {
  static const QImage picture = [] {
    QImage image(1000, 736, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBrush(QColor(58, 76, 114));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRect(0, 0, 999, 735), 40, 40);
    p.setBrush(Qt::white);
    for (int i = 0; i < 40; ++i) p.drawEllipse(QPoint(50 + i * 23, 368 + (i % 7) * 30), 9, 9);
    return image;
  }();
  return picture;
}

windows::ImageRef PictureImage() {
  auto image = std::make_shared<windows::CWMImage>(1000, 736);
  for (int y = 0; y < 736; ++y)
    for (int x = 0; x < 1000; ++x) image->SetPixel(x, y, Picture().pixel(x, y));
  return image;
}

void BM_CreateRegionFromImage(benchmark::State& state) {
  App();
  const windows::ImageRef image = PictureImage();
  for (auto _ : state) {
    QRegion region = windows::CreateRegionFromImage(image.get(), 0xFFFFFF, 0x101010);
    benchmark::DoNotOptimize(region);
  }
}
BENCHMARK(BM_CreateRegionFromImage)->Name("WindowShape/ours")->Unit(benchmark::kMillisecond);

void BM_QtMaskRegion(benchmark::State& state) {
  App();
  const QImage& picture = Picture();
  for (auto _ : state) {
    QRegion region(QBitmap::fromImage(picture.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    benchmark::DoNotOptimize(region);
  }
}
BENCHMARK(BM_QtMaskRegion)->Name("WindowShape/peer:qt-mask-region")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
