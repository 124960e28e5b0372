/*
 * Gives the display children of the window their place and a common paint order: the skin picture
 * first, then whatever the derived class draws. Create comes before painting, since it records the
 * placement that picks the piece of background.
 */
#include "plugins/chordform/ui/PictureWnd.h"

#include "plugins/chordform/ui/ChordFormSkin.h"
#include "plugins/chordform/ui/SkinPlacement.h"

#include <QPainter>

namespace chordform {

PictureWnd::PictureWnd(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted here: the window picture under the child, then its content.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool PictureWnd::Create(int positionId, QSize size) {
  const std::optional<QRect> placement = PlaceAtLayoutPosition(*this, positionId, size);
  if (!placement) return false;
  m_placement = *placement;
  return true;
}

bool PictureWnd::CreateSized(int positionId, int sizeId) {
  const std::optional<QPoint> size = ReadLayoutPoint(sizeId);
  // A size that cannot be read fails before the window is placed or shown.
  return size && Create(positionId, QSize(size->x(), size->y()));
}

void PictureWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintSkinUnder(painter, m_placement.topLeft(), size());
  pictures::DeviceContext dc;
  dc.painter = &painter;
  Draw(dc);
}

} // namespace chordform
