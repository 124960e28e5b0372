// Paints the arranger panel's pictures into the folder given, each as "PNG/<id>": the panel's
// background (2008, 233 x 166) with the wells behind the lists and the part buttons, the value
// label faces (2016 wide, 2017 narrow), the push button in its disabled, pressed and normal
// looks (3034, 3035, 3036; 66 x 15) and the part button faces (13 x 13): on (3038), off
// (3039), on and pressed (3040), off and pressed (3041).
#include "shared/picturetool/PictureTool.h"

#include <QPainter>

namespace {

const QColor kPanel(231, 234, 241);
const QColor kWell(214, 219, 230);
const QColor kFieldTop(255, 255, 255);
const QColor kFieldBottom(236, 239, 245);
const QColor kEdge(150, 158, 176);
const QColor kLamp(96, 196, 88);
const QColor kLampOff(178, 184, 196);

QImage Image(int width, int height) { return picturetool::Filled(QSize(width, height), kPanel, QImage::Format_RGB32); }

/// A framed field with a soft vertical gradient, and with `arrow` a drop-down mark at the right.
void PaintField(QPainter& painter, const QRect& box, bool arrow) {
  painter.setPen(kEdge);
  painter.setBrush(picturetool::Shade(box.topLeft(), box.bottomLeft(), kFieldTop, kFieldBottom));
  painter.drawRoundedRect(box.adjusted(0, 0, -1, -1), 3, 3);
  if (!arrow) return;
  const int x = box.right() - 9, y = box.center().y() - 1;
  painter.setPen(Qt::NoPen);
  painter.setBrush(kEdge.darker(130));
  const QPoint mark[] = {{x - 3, y - 1}, {x + 4, y - 1}, {x, y + 3}};
  painter.drawPolygon(mark, 3);
}

QImage Background() {
  QImage image = Image(233, 166);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kWell);
  painter.drawRoundedRect(QRect(2, 2, 229, 24), 4, 4);   // intro and ending
  painter.drawRoundedRect(QRect(2, 35, 229, 51), 4, 4);  // genre and style
  painter.drawRoundedRect(QRect(2, 93, 229, 68), 4, 4);  // the part buttons
  return image;
}

QImage Label(int width) {
  QImage image = Image(width, 23);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintField(painter, QRect(0, 2, width, 19), true);
  return image;
}

/// The push button: `look` 0 disabled, 1 pressed, 2 normal.
QImage PushButton(int look) {
  QImage image = Image(66, 15);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect box(0, 0, 66, 15);
  painter.setPen(look == 0 ? kEdge.lighter(125) : kEdge);
  painter.setBrush(picturetool::Shade(
      box.topLeft(), box.bottomLeft(),
      look == 0 ? QColor(238, 239, 242) : look == 1 ? QColor(200, 208, 224) : kFieldTop,
      look == 0 ? QColor(226, 228, 233) : look == 1 ? QColor(224, 229, 238) : QColor(210, 217, 230)));
  painter.drawRoundedRect(box.adjusted(0, 0, -1, -1), 4, 4);
  return image;
}

/// A part button face: its lamp lit when `on`, sunk when `pressed`.
QImage PartButton(bool on, bool pressed) {
  QImage image = Image(13, 13);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(kEdge);
  painter.setBrush(pressed ? QColor(208, 214, 226) : kFieldTop);
  painter.drawRoundedRect(QRectF(0.5, 0.5, 12, 12), 2, 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? kLamp : kLampOff);
  painter.drawEllipse(QRectF(3.5, 3.5, 6, 6).translated(pressed ? 0.5 : 0, pressed ? 0.5 : 0));
  return image;
}

} // namespace

int main(int argc, char** argv) {
  return picturetool::RunPictureTool(argc, argv, QStringLiteral("PNG"), [](const picturetool::PictureFolder& folder) {
    const std::pair<int, QImage> pictures[] = {
        {2008, Background()},         {2016, Label(170)},          {2017, Label(60)},
        {3034, PushButton(0)},        {3035, PushButton(1)},       {3036, PushButton(2)},
        {3038, PartButton(true, false)}, {3039, PartButton(false, false)},
        {3040, PartButton(true, true)},  {3041, PartButton(false, true)},
    };
    return folder.SaveAll(pictures);
  });
}
