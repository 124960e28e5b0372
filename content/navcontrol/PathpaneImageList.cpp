/*
 * Keeps two arrays in step: the bitmap as loaded or given, which is handed back to callers, and
 * the masked pixmap made from it, which is drawn. The delegate looks the pixmap up by number each
 * time it prepares an item.
 */
#include "content/navcontrol/PathpaneImageList.h"

#include "content/navcontrol/CPathpaneNavigator.h"
#include "shared/pictures/CPngImage.h"

#include <QBitmap>

namespace navcontrol {

QImage LoadModuleBitmap(unsigned id) {
  pictures::CPngImage picture;
  if (!picture.LoadFromResource(kModuleName, id, pictures::BitmapResourceType())) return {};
  return picture.Image();
}

QPixmap MaskedPixmap(const QImage& bitmap) {
  if (bitmap.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(bitmap);
  // The colour must match exactly: a near shade such as (254, 0, 255) stays visible.
  pixmap.setMask(QBitmap::fromImage(bitmap.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
  return pixmap;
}

PathpaneImageList::PathpaneImageList() {
  for (int entry = 0; entry < kImageCount; ++entry) {
    m_bitmaps[entry] = LoadModuleBitmap(static_cast<unsigned>(kImageBitmapIds[entry]));
    m_pixmaps[entry] = MaskedPixmap(m_bitmaps[entry]);
  }
}

QPixmap PathpaneImageList::Pixmap(int entry) const {
  return entry >= 0 && entry < kImageCount ? m_pixmaps[entry] : QPixmap();
}

QImage PathpaneImageList::Bitmap(int entry) const {
  return entry >= 0 && entry < kImageCount ? m_bitmaps[entry] : QImage();
}

void PathpaneImageList::Replace(int entry, const QImage& bitmap) {
  if (entry < 0 || entry >= kImageCount) return;
  m_bitmaps[entry] = bitmap;
  m_pixmaps[entry] = MaskedPixmap(bitmap);
}

// The list is held by reference and must outlive the delegate.
ImageListDelegate::ImageListDelegate(const PathpaneImageList& images, QObject* parent)
    : QStyledItemDelegate(parent), m_images(images) {}

void ImageListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  // The base fills the option from the model first; run later, it could overwrite the icon set
  // below.
  QStyledItemDelegate::initStyleOption(option, index);
  const QVariant entry = index.data(kImageRole);
  // Without this test an item with no number would convert to 0 and show entry 0.
  if (!entry.isValid()) return;
  const QPixmap pixmap = m_images.Pixmap(entry.toInt());
  if (pixmap.isNull()) return;
  option->icon = QIcon(pixmap);
  // The style draws an icon only with this flag, which the base sets just for items that have a
  // decoration of their own.
  option->features |= QStyleOptionViewItem::HasDecoration;
  option->decorationSize = pixmap.size();
}

} // namespace navcontrol
