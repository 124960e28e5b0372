/*
 * Draws a one-pixel frame as four filled strips inside the rectangle.
 */
#include "widgets/Frame3d.h"

#include <QPainter>

namespace widgets {

void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
  if (rect.isEmpty()) return;
  // The first two strips stop one pixel short, leaving the top right and bottom left corners to
  // the second colour.
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
}

} // namespace widgets
