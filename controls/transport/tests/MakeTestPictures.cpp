// Paints the pictures of the widget tests: a slider channel and thumb and a marker strip,
// each with pure red pixels in its top-left corner (transparent only in markers).
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

bool Save(const QString& folder, const char* name, int width, int height,
          std::initializer_list<QColor> bands) {
  QImage image(width, height, QImage::Format_ARGB32);
  QPainter painter(&image);
  const int band = height / static_cast<int>(bands.size());
  int top = 0;
  for (const QColor& colour : bands) {
    painter.fillRect(0, top, width, band, colour);
    painter.fillRect(0, top, 2, 2, QColor(255, 0, 0));
    top += band;
  }
  painter.end();
  return image.save(folder + QLatin1Char('/') + QLatin1String(name), "PNG");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/PNG");
  QDir().mkpath(folder);
  const bool ok = Save(folder, "9001", 200, 30, {QColor(128, 128, 128)}) &&
                  Save(folder, "9002", 10, 16, {QColor(0, 255, 0)}) &&
                  Save(folder, "3054", 9, 31, {QColor(0, 0, 255), QColor(255, 255, 0), QColor(255, 0, 255)});
  return ok ? 0 : 1;
}
