/*
 * Draws the check pictures and turns presses on them into toggles. An item's picture number lives
 * in its data role beside the icon, and SetImage writes both so that they agree. A press goes from
 * mousePressEvent to Toggle and then on to the base class, which selects as usual.
 */
#include "engine/ui/CheckPictureTree.h"

#include <QMouseEvent>
#include <QPainter>

namespace engineui {
namespace {

constexpr int kImageSize = 13;

QIcon CheckPicture(int image) {
  QPixmap picture(kImageSize, kImageSize);
  picture.fill(image == 2 ? QColor(192, 192, 192) : QColor(Qt::white));
  QPainter painter(&picture);
  painter.setPen(QColor(128, 128, 128));
  // The outline covers one pixel more than the given width and height, so 12 frames all 13 pixels.
  painter.drawRect(0, 0, kImageSize - 1, kImageSize - 1);
  if (image != 0) {
    painter.setPen(QPen(image == 2 ? QColor(128, 128, 128) : QColor(Qt::black), 2));
    painter.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 9), QPoint(10, 3)}));
  }
  return QIcon(picture);
}

} // namespace

CheckPictureTree::CheckPictureTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setIconSize(QSize(kImageSize, kImageSize));
}

void CheckPictureTree::SetImage(QTreeWidgetItem* item, int image) {
  item->setData(0, kImageRole, image);
  item->setIcon(0, CheckPicture(image));
}

int CheckPictureTree::Image(const QTreeWidgetItem* item) { return item->data(0, kImageRole).toInt(); }

void CheckPictureTree::Toggle(QTreeWidgetItem* item) {
  if (!item) return;
  // With a handler set the picture does not change here: the handler calls SetImage or leaves the
  // item alone, which lets it refuse. Without one, 0 becomes 1, and 1 and 2 both become 0.
  if (onToggle)
    onToggle(item);
  else
    SetImage(item, Image(item) == 0 ? 1 : 0);
}

void CheckPictureTree::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (QTreeWidgetItem* item = itemAt(at)) {
    // Only the check picture at the item's start toggles; the label selects as usual.
    const QRect row = visualItemRect(item);
    // With a row starting at 0 and a style margin of 2 this gives 0 + 13 + 4 + 2 = 19, so x up to
    // 18 toggles.
    const int imageEnd = row.left() + iconSize().width() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
    if (at.x() < imageEnd) Toggle(item);
  }
  QTreeWidget::mousePressEvent(event);
}

} // namespace engineui
