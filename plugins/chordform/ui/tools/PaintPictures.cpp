// Paints the chord-form module's pictures into the folder given: the window (80), the arrows
// and the high/low switch in their normal, pressed and disabled states (81..92), the nut and
// the capo bar as the top of a fretboard (93, 94) and the not-played mark (95). Each file is
// named "PNG/<id>" below the folder. The fretboard geometry follows the module's layout
// strings: boards of 161 x 166 at (45, 60) and (300, 60), string 1 at x 146 and the others
// 25, 50, 76, 105 and 134 pixels to its left, fret rows centred 58, 90, 122 and 153 down.
#include "shared/picturetool/PictureTool.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The window: its panel, the value fields and the labels.
const QColor kPanel(236, 240, 246);
const QColor kFieldBox(252, 252, 253);
const QColor kLabel(70, 76, 88);

// The fretboards: where they lie, their strings and frets, and their colours.
const QPoint kBoards[] = {{45, 60}, {300, 60}};
constexpr QSize kBoardSize(161, 166);
constexpr int kStringX[] = {146, 121, 96, 70, 41, 12};
constexpr int kFretY[] = {42, 74, 106, 138, 165};
const QColor kWood(92, 64, 40);
const QColor kFretWire(170, 170, 176);
const QColor kStringWire(222, 214, 196);
const QColor kNutBone(240, 234, 214);
const QColor kCapoBar(30, 30, 34);

QImage Blank(QSize size) { return picturetool::Filled(size, Qt::transparent, QImage::Format_ARGB32); }

/// One fretboard at the origin of `painter`.
void PaintBoard(QPainter& painter) {
  painter.fillRect(QRect(QPoint(0, 0), kBoardSize), kWood);
  painter.setPen(QPen(kFretWire, 2));
  for (int y : kFretY) painter.drawLine(6, y, 152, y);
  painter.setPen(QPen(kStringWire, 1));
  for (int x : kStringX) painter.drawLine(x, 42, x, 165);
}

void PaintLabel(QPainter& painter, const QRect& box, const QString& text, int pixels, int align) {
  QFont font("DejaVu Sans");
  font.setPixelSize(pixels);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kLabel);
  painter.drawText(box, align, text);
}

QImage Window() {
  QImage image = picturetool::Filled(QSize(504, 265), kPanel, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintLabel(painter, QRect(4, 8, 38, 18), "KEY", 10, Qt::AlignRight | Qt::AlignVCenter);
  PaintLabel(painter, QRect(100, 8, 38, 18), "CAPO", 10, Qt::AlignRight | Qt::AlignVCenter);
  PaintLabel(painter, QRect(196, 8, 35, 18), "PLAY", 10, Qt::AlignRight | Qt::AlignVCenter);
  for (QRect field : {QRect(44, 8, 53, 18), QRect(140, 8, 38, 18), QRect(233, 8, 53, 18)}) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFieldBox);
    painter.drawRoundedRect(field.adjusted(-1, -1, 1, 1), 3, 3);
  }
  PaintLabel(painter, QRect(45, 234, 161, 24), "NOW", 16, Qt::AlignCenter);
  PaintLabel(painter, QRect(300, 234, 161, 24), "NEXT", 16, Qt::AlignCenter);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (QPoint board : kBoards) {
    painter.save();
    painter.translate(board);
    PaintBoard(painter);
    painter.restore();
  }
  return image;
}

/// The top of a board (from `area`) with a bar painted over it.
QImage BoardTop(const QRect& area, const QRect& bar, const QColor& colour) {
  QImage board(kBoardSize, QImage::Format_ARGB32);
  QPainter painter(&board);
  PaintBoard(painter);
  painter.fillRect(bar, colour);
  return board.copy(area);
}

enum class Look { Normal, Pressed, Disabled };

QColor FaceOf(Look look) {
  return look == Look::Pressed ? QColor(20, 24, 30) : look == Look::Disabled ? QColor(176, 180, 188)
                                                                             : QColor(80, 86, 98);
}

QImage Arrow(bool up, Look look) {
  QImage image = Blank(QSize(17, 11));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(FaceOf(look));
  const QPolygonF triangle = up ? QPolygonF{{1, 10}, {16, 10}, {8.5, 1}} : QPolygonF{{1, 1}, {16, 1}, {8.5, 10}};
  painter.drawPolygon(triangle);
  return image;
}

QImage Switch(const QString& text, Look look) {
  QImage image = Blank(QSize(64, 20));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(FaceOf(look), 1.5));
  painter.setBrush(look == Look::Pressed ? QColor(200, 206, 216) : QColor(246, 248, 250));
  painter.drawRoundedRect(QRectF(1, 1, 62, 18), 8, 8);
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 64, 20), Qt::AlignCenter, text);
  return image;
}

QImage NotPlayedMark() {
  QImage image = Blank(QSize(15, 15));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(230, 80, 70), 2.5, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(3, 3), QPointF(12, 12));
  painter.drawLine(QPointF(12, 3), QPointF(3, 12));
  return image;
}

} // namespace

int main(int argc, char** argv) {
  return picturetool::RunPictureTool(argc, argv, QStringLiteral("PNG"), [](const picturetool::PictureFolder& folder) {
    bool ok = folder.Save(80, Window());
    const Look looks[] = {Look::Normal, Look::Pressed, Look::Disabled};
    for (int i = 0; i < 3; ++i) {
      ok = folder.Save(81 + i, Arrow(true, looks[i])) && ok;
      ok = folder.Save(84 + i, Arrow(false, looks[i])) && ok;
      ok = folder.Save(87 + i, Switch("High", looks[i])) && ok;
      ok = folder.Save(90 + i, Switch("Low", looks[i])) && ok;
    }
    // The nut covers the board from (2, 4); the capo bar from (0, 19), both in board
    // coordinates, and is drawn over the first fret's top.
    ok = folder.Save(93, BoardTop(QRect(2, 4, 157, 40), QRect(4, 34, 151, 10), kNutBone)) && ok;
    ok = folder.Save(94, BoardTop(QRect(0, 19, 161, 22), QRect(0, 27, 161, 12), kCapoBar)) && ok;
    ok = folder.Save(95, NotPlayedMark()) && ok;
    return ok;
  });
}
