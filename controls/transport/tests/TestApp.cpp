/*
 * Paints banded images and turns a QImage into a CPngImage by way of a PNG file.
 */
#include "TestApp.h"

#include <QPainter>
#include <QTemporaryDir>

namespace transporttest {

QImage Bands(int width, int height, std::initializer_list<QColor> colours) {
  QImage image(width, height, QImage::Format_ARGB32);
  QPainter painter(&image);
  const int band = height / static_cast<int>(colours.size());
  int top = 0;
  for (const QColor& colour : colours) {
    painter.fillRect(0, top, width, band, colour);
    top += band;
  }
  // 31 rows in 3 bands give 10 each; the row left over is painted, as a new QImage is
  // uninitialised.
  if (top < height) painter.fillRect(0, top, width, height - top, Qt::black);
  return image;
}

bool Hold(pictures::CPngImage& picture, const QImage& image) {
  // One folder serves all calls, each overwriting the same file.
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.png"));
  return image.save(path, "PNG") && picture.LoadFromFile(path.toLocal8Bit().constData());
}

} // namespace transporttest
