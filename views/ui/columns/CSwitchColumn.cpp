#include "views/ui/columns/CSwitchColumn.h"

#include "app/widgets/Frame3d.h"

#include <QPainter>

namespace views {
namespace {

const QColor kLetter(81, 86, 102);

// The "on" face of a switch: fill, frame (top-left, bottom-right) and letter colours.
struct SwitchFace {
  QColor fill;
  QColor light;
  QColor dark;
  QColor letter;
};

SwitchFace FaceOf(TrackSwitch which) {
  switch (which) {
    case TrackSwitch::Record: return {QColor(255, 0, 0), QColor(115, 0, 4), QColor(253, 192, 202), Qt::white};
    case TrackSwitch::Solo: return {QColor(236, 97, 24), QColor(116, 46, 24), QColor(255, 215, 192), Qt::white};
    case TrackSwitch::Mute: break;
  }
  return {QColor(229, 229, 229), QColor(104, 104, 104), QColor(255, 255, 255), kLetter};
}

} // namespace

CSwitchColumn::CSwitchColumn(TrackSwitch which, int width) : CTrkColumn(std::make_unique<SwitchLogic>(which), width) {}

void CSwitchColumn::DrawOn(QPainter& painter, int left, int top, int right, int bottom) {
  const SwitchFace face = FaceOf(Switch().Which());
  const QRect box(QPoint(left, top), QPoint(right, bottom));
  painter.save();
  painter.fillRect(box, face.fill);
  widgets::Draw3dRect(painter, box, face.light, face.dark);
  painter.setPen(face.letter);
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, Switch().Letter());
  painter.restore();
}

void CSwitchColumn::DrawCell(QPainter& painter, int x, int y, int height, const song::SongTrackInfo& info, int mode) {
  const QRect cell = CellRect(x, y, height);
  DrawBottomLine(painter, cell);
  if (IsOn(info)) {
    DrawOn(painter, cell.left(), cell.top(), cell.right(), cell.bottom() - 1);
    return;
  }
  if (!(mode & kCellFrame)) return;
  DrawCellFrame(painter, cell, mode);
  painter.save();
  painter.setPen(kLetter);
  painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, Switch().Letter());
  painter.restore();
}

void CSwitchColumn::DrawFolderCell(QPainter& painter, int x, int y, int height,
                                   const std::vector<song::SongTrackInfo>& infos, int mode) {
  CTrkColumn::DrawFolderCell(painter, x, y, height, infos, mode);
  if (!Switch().AnyOn(infos)) return;
  const QRect cell = CellRect(x, y, height);
  DrawOn(painter, cell.left(), cell.top(), cell.right(), cell.bottom() - 1);
}

} // namespace views
