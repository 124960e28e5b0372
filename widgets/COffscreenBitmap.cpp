/*
 * Renders a resource picture once into a pixmap of the requested size, which Draw then copies
 * without scaling.
 */
#include "widgets/COffscreenBitmap.h"

#include "widgets/ProgramPictures.h"

#include <QPainter>

namespace widgets {

COffscreenBitmap::COffscreenBitmap(std::uint16_t id, int width, int height, bool stretch) {
  const QPixmap picture = BitmapResource(id);
  if (picture.isNull() || width <= 0 || height <= 0) return;
  m_image = QPixmap(width, height);
  // A new QPixmap has undefined pixels, and an unscaled picture smaller than the image would leave
  // some of them showing.
  m_image.fill(Qt::transparent);
  QPainter painter(&m_image);
  if (stretch && picture.size() != m_image.size())
    painter.drawPixmap(m_image.rect(), picture);
  else
    painter.drawPixmap(0, 0, picture);
}

bool COffscreenBitmap::Draw(QPainter& painter, int x, int y) const {
  if (m_image.isNull()) return false;
  painter.drawPixmap(x, y, m_image);
  return true;
}

} // namespace widgets
