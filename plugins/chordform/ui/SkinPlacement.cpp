/*
 * Places child windows from layout strings and copies the matching piece of the skin picture under
 * them.
 */
#include "plugins/chordform/ui/SkinPlacement.h"

#include "plugins/chordform/ui/ChordFormSkin.h"

#include <QPainter>
#include <QWidget>

namespace chordform {

std::optional<QRect> PlaceAtLayoutPosition(QWidget& window, int positionId, QSize size) {
  const std::optional<QPoint> position = ReadLayoutPoint(positionId);
  if (!position) return std::nullopt;
  const QRect placement(*position, size);
  window.setObjectName(QString::number(positionId));
  window.setGeometry(placement);
  window.show();
  return placement;
}

void PaintSkinUnder(QPainter& painter, QPoint topLeft, QSize size) {
  // The placement serves directly as the source rectangle, which holds because the picture starts
  // at the parent's origin.
  if (const ChordFormSkin* skin = Skin()) painter.drawImage(QPoint(0, 0), skin->background, QRect(topLeft, size));
}

} // namespace chordform
