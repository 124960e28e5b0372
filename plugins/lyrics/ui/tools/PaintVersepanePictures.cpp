// Paints the lyrics module's pictures at build time: the page frame's pieces and their white
// shading, the panel labels (active and greyed), the high/low switch strip, the arrow strips
// and the control bar's background. Run as `PaintVersepanePictures <dir>`; writes <dir>/PNG/<id>.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

const QColor kPiece(196, 208, 228);
const QColor kOutline(72, 86, 112);
const QColor kBar(221, 228, 240);

bool Save(const QString& dir, int id, const QImage& image) {
  return image.save(dir + QStringLiteral("/PNG/%1").arg(id), "PNG");
}

QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// A frame piece: the blue-grey field with a dark line along its outer edges.
QImage Piece(int width, int height, Qt::Edges outer) {
  QImage image = Blank(width, height);
  QPainter painter(&image);
  painter.fillRect(image.rect(), kPiece);
  painter.setPen(kOutline);
  if (outer & Qt::TopEdge) painter.drawLine(0, 0, width - 1, 0);
  if (outer & Qt::BottomEdge) painter.drawLine(0, height - 1, width - 1, height - 1);
  if (outer & Qt::LeftEdge) painter.drawLine(0, 0, 0, height - 1);
  if (outer & Qt::RightEdge) painter.drawLine(width - 1, 0, width - 1, height - 1);
  return image;
}

// The lyrics-only tab: its lower edge slopes up to the top edge's height on the right.
QImage Tab() {
  QImage image = Blank(118, 44);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPolygon shape({QPoint(0, 0), QPoint(117, 0), QPoint(117, 8), QPoint(100, 43), QPoint(0, 43)});
  painter.setBrush(kPiece);
  painter.setPen(kOutline);
  painter.drawPolygon(shape);
  return image;
}

// White shading along the inner top of a piece.
QImage Shading(int width, int height) {
  QImage image = Blank(width, height);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 0, height);
  gradient.setColorAt(0, QColor(255, 255, 255, 110));
  gradient.setColorAt(1, QColor(255, 255, 255, 0));
  painter.fillRect(QRect(1, 1, width - 2, height - 2), gradient);
  return image;
}

// A panel label: the word in black on a bevelled field, or greyed.
QImage Label(int width, const char* word, bool active) {
  QImage image = Blank(width, 18);
  QPainter painter(&image);
  painter.fillRect(image.rect(), active ? QColor(214, 224, 240) : QColor(200, 200, 204));
  painter.setPen(QColor(255, 255, 255));
  painter.drawLine(0, 0, width - 1, 0);
  painter.drawLine(0, 0, 0, 17);
  painter.setPen(QColor(120, 128, 144));
  painter.drawLine(0, 17, width - 1, 17);
  painter.drawLine(width - 1, 0, width - 1, 17);
  QFont font;
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(active ? QColor(0, 0, 0) : QColor(140, 140, 140));
  painter.drawText(QRect(3, 0, width - 6, 18), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(word));
  return image;
}

// The high/low switch: rows for normal (Low), on (Hi), disabled Low, disabled Hi, pressed
// Low and pressed Hi, 48 x 23 each.
QImage Switch() {
  QImage image = Blank(48, 138);
  QPainter painter(&image);
  const struct { const char* text; QColor field; QColor ink; int shift; } rows[6] = {
      {"Low", QColor(232, 236, 244), QColor(0, 0, 0), 0},        {"Hi", QColor(255, 214, 160), QColor(0, 0, 0), 0},
      {"Low", QColor(220, 220, 220), QColor(150, 150, 150), 0},  {"Hi", QColor(220, 220, 220), QColor(150, 150, 150), 0},
      {"Low", QColor(200, 208, 224), QColor(0, 0, 0), 1},        {"Hi", QColor(232, 190, 140), QColor(0, 0, 0), 1},
  };
  QFont font;
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  for (int row = 0; row < 6; ++row) {
    const QRect box(2 + rows[row].shift, row * 23 + 1 + rows[row].shift, 44, 19);
    painter.fillRect(box, rows[row].field);
    painter.setPen(kOutline);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(rows[row].ink);
    painter.drawText(box, Qt::AlignCenter, QString::fromLatin1(rows[row].text));
  }
  return image;
}

// An arrow strip of three 17 x 9 rows: normal, on (pressed look) and disabled.
QImage Arrow(bool up) {
  QImage image = Blank(17, 27);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor inks[3] = {QColor(40, 48, 64), QColor(0, 0, 0), QColor(160, 160, 160)};
  for (int row = 0; row < 3; ++row) {
    const int top = row * 9;
    painter.fillRect(QRect(0, top, 17, 9), row == 1 ? QColor(200, 208, 224) : QColor(232, 236, 244));
    painter.setBrush(inks[row]);
    painter.setPen(Qt::NoPen);
    const QPolygon triangle = up ? QPolygon({QPoint(8, top + 2), QPoint(12, top + 7), QPoint(4, top + 7)})
                                 : QPolygon({QPoint(4, top + 2), QPoint(12, top + 2), QPoint(8, top + 7)});
    painter.drawPolygon(triangle);
  }
  return image;
}

QImage Bar() {
  QImage image(320, 44, QImage::Format_ARGB32);
  image.fill(kBar);
  return image;
}

} // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <dir>\n", argv[0]);
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(dir + QStringLiteral("/PNG"))) return 1;
  using E = Qt::Edge;
  const struct { int id; QImage image; } pictures[] = {
      {3039, Piece(13, 40, E::LeftEdge)},                   {3064, Shading(13, 40)},
      {3040, Piece(20, 44, E::LeftEdge | E::TopEdge)},      {3065, Shading(20, 44)},
      {3041, Piece(20, 44, E::TopEdge)},                    {3066, Shading(20, 44)},
      {3042, Piece(20, 44, E::TopEdge | E::RightEdge)},     {3067, Shading(20, 44)},
      {3043, Tab()},                                        {3070, Shading(118, 44)},
      {3044, Piece(20, 44, E::TopEdge)},                    {3071, Shading(20, 44)},
      {3045, Piece(20, 44, E::TopEdge | E::RightEdge)},     {3072, Shading(20, 44)},
      {3046, Piece(12, 39, E::RightEdge)},
      {3047, Piece(12, 11, E::RightEdge | E::BottomEdge)},
      {3048, Piece(40, 11, E::BottomEdge)},
      {3049, Piece(13, 17, E::LeftEdge | E::BottomEdge)},   {3073, Shading(13, 17)},
      {3060, Piece(13, 40, E::LeftEdge)},                   {3069, Shading(13, 40)},
      {3061, Piece(13, 17, E::LeftEdge | E::BottomEdge)},   {3068, Shading(13, 17)},
      {3062, Piece(12, 11, E::RightEdge | E::BottomEdge)},
      {3063, Piece(12, 39, E::RightEdge)},
      {3050, Label(68, "Capo:", false)},                    {3051, Label(68, "Capo:", true)},
      {3052, Label(68, "Play:", false)},                    {3053, Label(68, "Play:", true)},
      {3054, Label(72, "Key:", false)},                     {3055, Label(72, "Key:", true)},
      {3056, Switch()},
      {3057, Arrow(true)},                                  {3058, Arrow(false)},
      {3059, Bar()},
  };
  for (const auto& picture : pictures) {
    if (!Save(dir, picture.id, picture.image)) {
      std::fprintf(stderr, "cannot write picture %d\n", picture.id);
      return 1;
    }
  }
  return 0;
}
