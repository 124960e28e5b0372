// Paints the video control's toolbox picture: a film frame with its sprocket holes.
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv) {
  // Exit codes: 2 for a wrong call, 1 when the picture cannot be saved, 0 on success.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder + QStringLiteral("/BITMAP"));
  QImage image(16, 15, QImage::Format_ARGB32);
  image.fill(QColor(221, 228, 240));
  QPainter painter(&image);
  painter.fillRect(1, 2, 14, 11, QColor(30, 40, 70));
  painter.fillRect(4, 4, 8, 7, QColor(120, 170, 230));
  // Five holes on each side, at y 3, 5, 7, 9 and 11, inside the film's rows 2 to 12.
  for (int y = 3; y <= 11; y += 2) {
    painter.fillRect(2, y, 1, 1, Qt::white);
    painter.fillRect(13, y, 1, 1, Qt::white);
  }
  // Painting must end before the image is saved. The format is named below because the file has no
  // extension to tell it.
  painter.end();
  return image.save(folder + QStringLiteral("/BITMAP/101"), "PNG") ? 0 : 1;
}
