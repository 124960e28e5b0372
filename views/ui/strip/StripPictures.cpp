/*
 * Paints two shaded grounds and a folder icon and hands them out by id. They are built together on
 * the first call and kept as statics, so the returned references stay valid between calls.
 */
#include "views/ui/strip/StripPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace views {
namespace {

/// A ground darkening from top to bottom, so that tiled cells read as raised bars.
QImage StripPicturesGround(const QColor& top, const QColor& bottom) {
  QImage picture(25, 22, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  // Ends at 21, the last of the 22 rows, so the picture reaches the full bottom colour.
  QLinearGradient shade(0, 0, 0, 21);
  shade.setColorAt(0, top);
  shade.setColorAt(1, bottom);
  painter.fillRect(picture.rect(), shade);
  return picture;
}

QImage Folder() {
  QImage picture(17, 16, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so the surroundings of the icon must be cleared.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  const QColor edge(96, 72, 16);
  painter.fillRect(QRect(1, 2, 7, 3), QColor(232, 184, 64));  // the tab
  painter.fillRect(QRect(1, 4, 15, 10), QColor(248, 208, 96));
  painter.setPen(edge);
  // A one-pixel outline covers one pixel more than the rect's size: 6 x 2 frames the 7 x 3 tab.
  painter.drawRect(QRect(1, 2, 6, 2));
  painter.drawRect(QRect(1, 4, 14, 10));
  return picture;
}

} // namespace

const QImage& StripPicture(std::uint16_t id) {
  static const QImage none;
  static const QImage cell = StripPicturesGround(QColor(122, 124, 142), QColor(84, 86, 104));
  static const QImage current = StripPicturesGround(QColor(40, 170, 146), QColor(18, 112, 94));
  static const QImage folder = Folder();
  switch (id) {
    case kCellPicture: return cell;
    case kCurrentCellPicture: return current;
    case kFolderPicture: return folder;
    default: return none;
  }
}

} // namespace views
