// Paints the pictures of the tempo and transpose control: the up and down arrows (normal,
// pressed, disabled), the reset button (normal, pressed, disabled) and the toolbox picture.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cstdio>

namespace {

enum class Look { Normal, Pressed, Disabled };

// Normal leaves the switch and takes the final return, which also gives the function a result on
// every path.
QColor Face(Look look) {
  switch (look) {
    case Look::Pressed: return QColor(170, 184, 212);
    case Look::Disabled: return QColor(226, 228, 232);
    case Look::Normal: break;
  }
  return QColor(208, 216, 232);
}

// Pressed shares the normal ink, so only its darker face tells the two apart.
QColor Ink(Look look) { return look == Look::Disabled ? QColor(170, 170, 170) : QColor(54, 73, 111); }

bool SaveArrow(const QString& folder, int id, bool up, Look look) {
  QImage image(15, 9, QImage::Format_ARGB32);
  image.fill(Face(look));
  QPainter painter(&image);
  // Without a pen the triangle is fill only, with no outline widening it. Its tip sits at x 7, the
  // middle of columns 0 to 14.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Ink(look));
  const QPolygon triangle = up ? QPolygon({QPoint(7, 1), QPoint(12, 7), QPoint(2, 7)})
                               : QPolygon({QPoint(2, 1), QPoint(12, 1), QPoint(7, 7)});
  painter.drawPolygon(triangle);
  // Ends the painting before the image is saved.
  painter.end();
  // The file name is the bare id with no extension, so the format must be named.
  return image.save(folder + QStringLiteral("/%1").arg(id), "PNG");
}

bool SaveReset(const QString& folder, int id, Look look) {
  QImage image(39, 17, QImage::Format_ARGB32);
  image.fill(Face(look));
  QPainter painter(&image);
  painter.setPen(Ink(look));
  // A one-pixel outline reaches one pixel beyond the given size, so 38 by 16 frames the whole 39
  // by 17 picture.
  painter.drawRect(0, 0, 38, 16);
  painter.end();
  return image.save(folder + QStringLiteral("/%1").arg(id), "PNG");
}

bool SaveToolbox(const QString& folder) {
  QImage image(16, 15, QImage::Format_ARGB32);
  image.fill(QColor(231, 234, 241));
  QPainter painter(&image);
  painter.setPen(QColor(54, 73, 111));
  painter.drawLine(3, 7, 12, 7);
  painter.drawLine(7, 3, 7, 11);
  painter.end();
  return image.save(folder + QStringLiteral("/1"), "PNG");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/BITMAP");
  QDir().mkpath(folder);
  // The chain stops at the first picture that cannot be saved, and the exit code is then 1.
  // Normal, pressed and disabled are 201, 206 and 205 for the up arrow but 202, 204 and 203 for
  // the down arrow.
  const bool ok = SaveToolbox(folder) && SaveArrow(folder, 201, true, Look::Normal) &&
                  SaveArrow(folder, 202, false, Look::Normal) && SaveArrow(folder, 203, false, Look::Disabled) &&
                  SaveArrow(folder, 204, false, Look::Pressed) && SaveArrow(folder, 205, true, Look::Disabled) &&
                  SaveArrow(folder, 206, true, Look::Pressed) && SaveReset(folder, 207, Look::Pressed) &&
                  SaveReset(folder, 208, Look::Normal) && SaveReset(folder, 209, Look::Disabled);
  return ok ? 0 : 1;
}
