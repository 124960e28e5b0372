#pragma once
// The control's image list: 32 pictures of 16 x 16 pixels from the module's resource bundle,
// magenta (255, 0, 255) transparent, in the entry order of NavImages.h; a picture property
// replaces one entry. Views draw an item's entry by number (ImageListDelegate), so a replaced
// entry shows with the view's next paint. [UI thread]

#include "content/navcontrol/NavImages.h"

#include <QImage>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

namespace navcontrol {

/// The module name under which the pictures lie (":/Pathpane/BITMAP/<id>").
inline constexpr char kModuleName[] = "Pathpane";

/// A picture of the module's bundle by resource id; a null image when there is none.
QImage LoadModuleBitmap(unsigned id);

/// `bitmap` with its magenta pixels made transparent.
QPixmap MaskedPixmap(const QImage& bitmap);

class PathpaneImageList {
 public:
  PathpaneImageList();

  /// The entry's picture (null outside 0..31 or for a bitmap that failed to load).
  QPixmap Pixmap(int entry) const;
  /// The bitmap the entry was made from.
  QImage Bitmap(int entry) const;
  /// Replaces the entry by `bitmap`; nothing outside 0..31.
  void Replace(int entry, const QImage& bitmap);

 private:
  std::array<QImage, kImageCount> m_bitmaps;
  std::array<QPixmap, kImageCount> m_pixmaps;
};

/// Draws each item's image-list entry (its kImageRole) as the item's icon.
class ImageListDelegate : public QStyledItemDelegate {
 public:
  ImageListDelegate(const PathpaneImageList& images, QObject* parent);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  const PathpaneImageList& m_images;
};

} // namespace navcontrol
