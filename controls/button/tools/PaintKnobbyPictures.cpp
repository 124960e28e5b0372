// Paints the image button's stock pictures (three sets of up, hover and down, 28 x 23 pixels:
// play, lyrics and chords) and its toolbox picture. Every picture has a background of its
// own, so that a picture on screen tells which one it is.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cstdio>

namespace {

constexpr int kWidth = 28;
constexpr int kHeight = 23;

/// The background of state `state` (0 up, 1 hover, 2 down) of set `set`.
QColor Background(int set, int state) {
  const int hues[] = {215, 140, 30};
  return QColor::fromHsv(hues[set], 90 + 50 * state, 240 - 40 * state);
}

void PaintGlyph(QPainter& painter, int set, int state) {
  const int offset = state == 2 ? 1 : 0;  // a pressed picture moves its glyph by a pixel
  painter.translate(offset, offset);
  painter.setPen(QPen(QColor(30, 40, 70), 2));
  painter.setBrush(QColor(30, 40, 70));
  switch (set) {
    case 0:
      painter.drawPolygon(QPolygon({QPoint(10, 5), QPoint(20, 11), QPoint(10, 17)}));
      break;
    case 1:
      for (int y = 6; y <= 16; y += 5) painter.drawLine(6, y, 22, y);
      break;
    default:
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(7, 5, 14, 12);
      painter.drawLine(14, 5, 14, 17);
      break;
  }
}

bool SavePicture(const QString& folder, int set, int state) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32);
  image.fill(Background(set, state));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintGlyph(painter, set, state);
  painter.end();
  return image.save(folder + QStringLiteral("/RCDATA/%1").arg(1000 + 3 * set + state), "PNG");
}

bool SaveToolbox(const QString& folder) {
  QImage image(16, 15, QImage::Format_ARGB32);
  image.fill(Background(0, 0));
  QPainter painter(&image);
  painter.setPen(QColor(30, 40, 70));
  painter.drawRect(2, 2, 11, 10);
  painter.end();
  return image.save(folder + QStringLiteral("/BITMAP/101"), "PNG");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder + QStringLiteral("/RCDATA"));
  QDir().mkpath(folder + QStringLiteral("/BITMAP"));
  bool ok = SaveToolbox(folder);
  for (int set = 0; set < 3; ++set)
    for (int state = 0; state < 3; ++state) ok = SavePicture(folder, set, state) && ok;
  return ok ? 0 : 1;
}
