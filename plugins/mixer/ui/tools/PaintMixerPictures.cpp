// Paints the mixer module's pictures into the folder given, each as "PNG/<id>": the page's
// header, footer, compact ends and tiles, the strip backgrounds (228 x 32), the switches'
// state strips (one band per look, pure black where the strip behind shall show), the fader
// knobs (normal and focused frame, magenta around the knob), the meters (lit over unlit) and
// the scroll buttons. The layouts place the controls by these sizes.
#include "shared/picturetool/PictureTool.h"

#include <QPainter>

namespace {

enum class Kind { Panel, Strip, Switch, Knob, Meter, Tile };

struct Picture {
  int id;
  int width;
  int height;
  Kind kind;
  int looks;  ///< bands of a switch strip
  QColor colour;
};

const QColor kPanel(214, 219, 228);
const QColor kStrip(228, 232, 238);
const QColor kRecordStrip(238, 226, 226);
const QColor kMasterStrip(222, 228, 240);

const Picture kPictures[] = {
    {3023, 18, 63, Kind::Switch, 3, QColor(120, 130, 150)},
    {3025, 18, 63, Kind::Switch, 3, QColor(120, 130, 150)},
    {3026, 76, 14, Kind::Meter, 2, QColor(40, 190, 90)},
    {3028, 165, 161, Kind::Switch, 7, QColor(190, 200, 214)},
    {4003, 20, 21, Kind::Tile, 1, kPanel.darker(110)},
    {4004, 91, 21, Kind::Tile, 1, kPanel},
    {4007, 74, 126, Kind::Switch, 7, QColor(200, 206, 220)},
    {4008, 74, 126, Kind::Switch, 7, QColor(214, 200, 200)},
    {4011, 228, 32, Kind::Strip, 1, kRecordStrip},
    {4012, 228, 8, Kind::Panel, 1, kPanel},
    {4013, 228, 30, Kind::Panel, 1, kPanel},
    {4014, 228, 32, Kind::Strip, 1, kStrip},
    {4015, 11, 45, Kind::Switch, 5, QColor(90, 160, 220)},
    {4016, 76, 14, Kind::Meter, 2, QColor(40, 190, 90)},
    {4017, 228, 32, Kind::Strip, 1, kMasterStrip},
    {4018, 16, 126, Kind::Switch, 7, QColor(230, 170, 60)},
    {4019, 16, 126, Kind::Switch, 7, QColor(220, 60, 60)},
    {4020, 28, 69, Kind::Switch, 3, QColor(150, 160, 180)},
    {4021, 16, 126, Kind::Switch, 7, QColor(90, 170, 90)},
    {4022, 8, 24, Kind::Knob, 2, QColor(255, 255, 255)},
    {4023, 8, 24, Kind::Knob, 2, QColor(90, 96, 110)},
    {4024, 8, 24, Kind::Knob, 2, QColor(160, 40, 40)},
    {4025, 8, 24, Kind::Knob, 2, QColor(255, 255, 255)},
    {4026, 228, 32, Kind::Strip, 1, kMasterStrip.darker(105)},
    {4027, 11, 70, Kind::Switch, 7, QColor(150, 110, 200)},
};

/// One band per look: a rounded face, lighter when on (odd looks after the first pair),
/// darker when pressed; the corners stay pure black.
void PaintSwitch(QPainter& painter, const Picture& picture) {
  const int band = picture.height / picture.looks;
  for (int look = 0; look < picture.looks; ++look) {
    const QRect face(0, look * band, picture.width, band);
    painter.fillRect(face, Qt::black);
    QColor colour = picture.colour;
    if (look % 2 == 1) colour = colour.lighter(125);
    if (look >= 4) colour = colour.darker(115);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawRoundedRect(face.adjusted(0, 0, -1, -1), 3, 3);
  }
}

void PaintStrip(QPainter& painter, const Picture& picture) {
  painter.fillRect(0, 0, picture.width, picture.height, picture.colour);
  painter.setPen(picture.colour.darker(120));
  painter.drawLine(0, picture.height - 1, picture.width - 1, picture.height - 1);
  // The fader's track under the knob.
  painter.fillRect(137, 10, 72, 2, picture.colour.darker(150));
}

void PaintKnob(QPainter& painter, const Picture& picture) {
  painter.fillRect(0, 0, picture.width, picture.height, QColor(255, 0, 255));
  const int frame = picture.height / 2;
  for (int f = 0; f < 2; ++f) {
    const QColor colour = f == 1 ? picture.colour.lighter(130) : picture.colour;
    painter.fillRect(1, f * frame + 1, picture.width - 2, frame - 2, colour);
  }
}

void PaintMeter(QPainter& painter, const Picture& picture) {
  const int frame = picture.height / 2;
  painter.fillRect(0, 0, picture.width, frame, picture.colour);
  painter.fillRect(0, frame, picture.width, frame, picture.colour.darker(300));
}

QImage Paint(const Picture& picture) {
  QImage image = picturetool::Filled(QSize(picture.width, picture.height), picture.colour, QImage::Format_ARGB32);
  QPainter painter(&image);
  switch (picture.kind) {
    case Kind::Switch: PaintSwitch(painter, picture); break;
    case Kind::Strip: PaintStrip(painter, picture); break;
    case Kind::Knob: PaintKnob(painter, picture); break;
    case Kind::Meter: PaintMeter(painter, picture); break;
    case Kind::Panel:
    case Kind::Tile:
      painter.setPen(picture.colour.darker(115));
      painter.drawRect(0, 0, picture.width - 1, picture.height - 1);
      break;
  }
  return image;
}

} // namespace

int main(int argc, char** argv) {
  return picturetool::RunPictureTool(argc, argv, QStringLiteral("PNG"), [](const picturetool::PictureFolder& folder) {
    bool all = true;
    for (const Picture& picture : kPictures) all = folder.Save(picture.id, Paint(picture)) && all;
    return all;
  });
}
