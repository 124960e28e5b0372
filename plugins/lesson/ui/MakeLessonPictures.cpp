// Paints the lesson plug-in's pictures into <folder>/PNG/<id>, for the module's bundle:
//   4001        the score button, 48 x 72: normal, checked, pressed, disabled rows of 18
//   5001, 5002  the timing and keys buttons, the same layout
//   2014-2016   the melody, left-hand and right-hand buttons, the same layout
//   1006        the lesson window's background, 708 x 121
//   1007, 1008, 4021  its labels of the part, guide and score areas
//   1009, 1010  the display and set-up buttons, 24 x 54: normal, pressed, disabled rows
//   4010-4019   the digits 0 to 9 of the score, 14 x 22
//   4020        the blank digit
//   3000-3176   the on-screen keyboard of 61, 76 and 88 keys (see KeyboardLayout.h)
//   zolmtutor_paint_pictures <folder>

#include "plugins/lesson/ui/KeyboardPictures.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

const QColor kPanel(93, 101, 118);
const QColor kScoreBack(24, 28, 36);

QImage ButtonStrip(const QString& label) {
  QImage image(48, 72, QImage::Format_ARGB32);
  image.fill(kPanel);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font;
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  // Rows: normal, checked, pressed, disabled.
  const QColor faces[] = {QColor(150, 160, 180), QColor(240, 190, 60), QColor(110, 118, 136),
                          QColor(120, 124, 132)};
  const QColor texts[] = {Qt::black, Qt::black, Qt::white, QColor(170, 170, 170)};
  for (int row = 0; row < 4; ++row) {
    const QRectF face(1.5, row * 18 + 1.5, 45, 15);
    p.setPen(QPen(QColor(40, 44, 52), 1));
    p.setBrush(faces[row]);
    p.drawRoundedRect(face, 4, 4);
    p.setPen(texts[row]);
    p.drawText(face.translated(row == 2 ? 1 : 0, row == 2 ? 1 : 0), Qt::AlignCenter, label);
  }
  return image;
}

QImage Digit(int digit) {
  QImage image(14, 22, QImage::Format_ARGB32);
  image.fill(kScoreBack);
  if (digit < 0) return image;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font;
  font.setPixelSize(17);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(120, 230, 120));
  p.drawText(QRect(0, 2, 14, 20), Qt::AlignCenter, QString::number(digit));
  return image;
}

QImage Background() {
  QImage image(708, 121, QImage::Format_ARGB32);
  image.fill(kPanel);
  QPainter p(&image);
  p.fillRect(0, 0, 708, 4, kPanel.lighter(120));
  p.fillRect(5, 31, 698, 88, QColor(40, 42, 48));
  return image;
}

QImage Label(const QString& text, int width) {
  QImage image(width, 18, QImage::Format_ARGB32);
  image.fill(kPanel);
  QPainter p(&image);
  QFont font;
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(230, 232, 240));
  p.drawText(image.rect(), Qt::AlignVCenter | Qt::AlignLeft, text);
  return image;
}

QImage SmallButton(const QString& glyph) {
  QImage image(24, 54, QImage::Format_ARGB32);
  image.fill(kPanel);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Rows: normal, pressed, disabled.
  const QColor faces[] = {QColor(150, 160, 180), QColor(110, 118, 136), QColor(120, 124, 132)};
  for (int row = 0; row < 3; ++row) {
    const QRectF face(1.5, row * 18 + 1.5, 21, 15);
    p.setPen(QPen(QColor(40, 44, 52), 1));
    p.setBrush(faces[row]);
    p.drawRoundedRect(face, 3, 3);
    p.setPen(row == 2 ? QColor(170, 170, 170) : Qt::black);
    p.drawText(face, Qt::AlignCenter, glyph);
  }
  return image;
}

bool Save(const QImage& image, const QString& folder, int id) {
  return image.save(folder + "/PNG/" + QString::number(id), "PNG");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zolmtutor_paint_pictures <folder>\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder + "/PNG");
  bool ok = Save(ButtonStrip("SCORE"), folder, 4001) && Save(ButtonStrip("TIMING"), folder, 5001) &&
            Save(ButtonStrip("KEYS"), folder, 5002) &&
            Save(ButtonStrip("MELODY"), folder, 2014) && Save(ButtonStrip("L.HAND"), folder, 2015) &&
            Save(ButtonStrip("R.HAND"), folder, 2016) && Save(Background(), folder, 1006) &&
            Save(Label("PART", 36), folder, 1007) && Save(Label("GUIDE", 48), folder, 1008) &&
            Save(Label("SCORE", 52), folder, 4021) && Save(SmallButton("D"), folder, 1009) &&
            Save(SmallButton("S"), folder, 1010) && Save(Digit(-1), folder, 4020);
  for (int d = 0; d <= 9 && ok; ++d) ok = Save(Digit(d), folder, 4010 + d);
  ok = ok && lesson::PaintKeyboardPictures(folder);
  return ok ? 0 : 1;
}
