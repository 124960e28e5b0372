/*
 * Prepares button pictures in two independent steps that keep no state: one recolours exact grey
 * pixels from a palette, the other redraws a picture at a requested size.
 */
#include "widgets/ButtonPictures.h"

#include <QPainter>
#include <QPalette>

namespace widgets {

QImage MapTo3DColours(QImage image, const QPalette& palette) {
  const struct {
    QRgb grey;
    QPalette::ColorRole role;
  } kShades[] = {{qRgb(128, 128, 128), QPalette::Dark},
                 {qRgb(192, 192, 192), QPalette::Button},
                 {qRgb(223, 223, 223), QPalette::Midlight}};
  // Gives every pixel the QRgb layout without premultiplied alpha, which the cast and the exact
  // comparison below depend on.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Only fully opaque greys are replaced; a translucent pixel keeps its own colour.
      if (qAlpha(line[x]) != 255) continue;
      for (const auto& shade : kShades)
        if (line[x] == shade.grey) line[x] = palette.color(shade.role).rgb();
    }
  }
  return image;
}

QPixmap FitPicture(const QPixmap& image, QSize size, bool fit) {
  if (image.isNull() || size.isEmpty() || image.width() == 0 || image.height() == 0) return {};
  QPixmap target(size);
  // A new pixmap's contents are undefined, so it is filled first. With `fit` the black also shows
  // through the picture's transparent parts.
  target.fill(fit ? Qt::black : Qt::transparent);
  QRect drawn(QPoint(0, 0), size);
  if (fit) {
    const double width = image.width(), height = image.height();
    // The tighter side sets the scale: 100x50 into 50x50 compares 1 with 2, so the width is
    // filled, the height becomes 25 and the top is 12.
    if (height / size.height() >= width / size.width()) {
      const int drawnWidth = static_cast<int>(size.height() * width / height);
      drawn = QRect(static_cast<int>(size.width() / 2.0 - drawnWidth / 2.0), 0, drawnWidth, size.height());
    } else {
      const int drawnHeight = static_cast<int>(size.width() * height / width);
      drawn = QRect(0, static_cast<int>(size.height() / 2.0 - drawnHeight / 2.0), size.width(), drawnHeight);
    }
  }
  QPainter painter(&target);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(drawn, image);
  return target;
}

} // namespace widgets
