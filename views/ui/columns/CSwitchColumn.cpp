/*
 * Draws the switch cells: a coloured face when the switch is on, otherwise a framed letter. Both
 * cell methods paint the face through the virtual DrawOn, so a button replaces the face without
 * repeating the cell logic.
 */
#include "views/ui/columns/CSwitchColumn.h"

#include "views/ui/columns/SwitchFaces.h"

#include <QPainter>

namespace views {

CSwitchColumn::CSwitchColumn(TrackSwitch which, int width) : CTrkColumn(std::make_unique<SwitchLogic>(which), width) {}

void CSwitchColumn::DrawOn(QPainter& painter, int left, int top, int right, int bottom) {
  DrawSwitchFace(painter, QRect(QPoint(left, top), QPoint(right, bottom)), Switch().Which());
}

void CSwitchButton::DrawOn(QPainter& painter, int left, int top, int, int) {
  painter.drawImage(QPoint(left, top), SwitchButtonPicture(Switch().Which()));
}

void CSwitchColumn::DrawCell(QPainter& painter, int x, int y, int height, const song::SongTrackInfo& info, int mode) {
  const QRect cell = CellRect(x, y, height);
  DrawBottomLine(painter, cell);
  if (IsOn(info)) {
    // The face stops one pixel short to keep the bottom line visible: at y 20 and height 18 the
    // line lies on row 37 and the face ends on row 36.
    DrawOn(painter, cell.left(), cell.top(), cell.right(), cell.bottom() - 1);
    return;
  }
  if (!(mode & kCellFrame)) return;
  DrawCellFrame(painter, cell, mode);
  painter.save();
  painter.setPen(kSwitchLetter);
  painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, Switch().Letter());
  painter.restore();
}

void CSwitchColumn::DrawFolderCell(QPainter& painter, int x, int y, int height,
                                   const std::vector<song::SongTrackInfo>& infos, int mode) {
  CTrkColumn::DrawFolderCell(painter, x, y, height, infos, mode);
  // The base class draws nothing without kCellFrame, but the face appears in either mode.
  if (!Switch().AnyOn(infos)) return;
  const QRect cell = CellRect(x, y, height);
  DrawOn(painter, cell.left(), cell.top(), cell.right(), cell.bottom() - 1);
}

} // namespace views
