/*
 * Paints a bar, and for zoom in an upright across it, on a transparent pixmap; an unknown id
 * returns a null pixmap before any painting.
 */
#include "widgets/ZoomPictures.h"

#include <QPainter>

namespace widgets {

QPixmap ZoomPicture(std::uint16_t id) {
  const bool cross = id == kZoomInPicture || id == kZoomInDisabledPicture;
  const bool disabled = id == kZoomOutDisabledPicture || id == kZoomInDisabledPicture;
  if (!cross && !disabled && id != kZoomOutPicture) return {};
  QPixmap picture(12, 12);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  const QColor ink = disabled ? QColor(128, 128, 128) : QColor(Qt::black);
  // Columns 2 to 9, rows 5 and 6: centred in 12 x 12.
  painter.fillRect(QRect(2, 5, 8, 2), ink);
  if (cross) painter.fillRect(QRect(5, 2, 2, 8), ink);
  return picture;
}

} // namespace widgets
