/*
 * Paints the record, solo and mute faces through one routine, DrawSwitchFace, which PaintButton
 * also runs on an image, so that drawn switches and button pictures cannot drift apart.
 */
#include "views/ui/columns/SwitchFaces.h"

#include "widgets/Frame3d.h"

#include <QPainter>

namespace views {
namespace {

struct SwitchFace {
  QColor fill;
  QColor light;  ///< frame top and left
  QColor dark;   ///< frame bottom and right
  QColor letter;
};

SwitchFace FaceOf(TrackSwitch which) {
  switch (which) {
    case TrackSwitch::Record: return {QColor(255, 0, 0), QColor(115, 0, 4), QColor(253, 192, 202), Qt::white};
    case TrackSwitch::Solo: return {QColor(236, 97, 24), QColor(116, 46, 24), QColor(255, 215, 192), Qt::white};
    case TrackSwitch::Mute: break;
  }
  // Mute breaks out of the switch to here, so a value outside the enum would get the mute face
  // too.
  return {QColor(229, 229, 229), QColor(104, 104, 104), QColor(255, 255, 255), kSwitchLetter};
}

QImage PaintButton(TrackSwitch which) {
  QImage image(kSwitchButtonWidth, kSwitchButtonHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawSwitchFace(painter, image.rect(), which);
  return image;
}

} // namespace

void DrawSwitchFace(QPainter& painter, const QRect& box, TrackSwitch which) {
  const SwitchFace face = FaceOf(which);
  // The letter's pen must not leak into the caller's later drawing.
  painter.save();
  painter.fillRect(box, face.fill);
  widgets::Draw3dRect(painter, box, face.light, face.dark);
  painter.setPen(face.letter);
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, SwitchLogic(which).Letter());
  painter.restore();
}

std::uint16_t SwitchButtonPictureId(TrackSwitch which) {
  switch (which) {
    case TrackSwitch::Record: return kRecButtonPicture;
    case TrackSwitch::Solo: return kSoloButtonPicture;
    case TrackSwitch::Mute: break;
  }
  return kMuteButtonPicture;
}

const QImage& SwitchButtonPicture(TrackSwitch which) {
  // Painted once, on the first call, which needs the Qt application to exist for the text. The
  // order must match TrackSwitch's numeric values, which index the array.
  static const QImage pictures[] = {PaintButton(TrackSwitch::Record), PaintButton(TrackSwitch::Solo),
                                    PaintButton(TrackSwitch::Mute)};
  return pictures[static_cast<int>(which)];
}

} // namespace views
