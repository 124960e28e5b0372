#pragma once
// CImageCombo: a combo box that offers the images of a tool-bar picture, one item per image,
// each item's data its image index. Items are 18 pixels high and drawn on white with the
// image at (1, 1): the selected item framed red, the others white; the combo's own field is
// framed red while it has the focus. [UI thread]

#include "platform/com/WinTypes.h"

#include <QComboBox>
#include <QPixmap>

#include <cstdint>
#include <vector>

namespace widgets {

class CImageCombo final : public QComboBox {
 public:
  explicit CImageCombo(QWidget* parent = nullptr);

  /// Replaces the images and items with those of tool bar `id`; 0 (and no items) when the
  /// program has no such tool bar or picture.
  BOOL LoadImages(std::uint16_t id);
  /// The image of index `index` (null when there is none).
  QPixmap Image(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QPixmap> m_images;
};

/// The images of tool bar `id`, left to right, light grey masked out; none when the program
/// has no such tool bar or picture.
std::vector<QPixmap> ToolBarPictures(std::uint16_t id);

/// How an image item is drawn into `rect`: white, the image at (1, 1), a red frame when
/// `framed`, else a white one.
void PaintImageItem(QPainter& painter, const QRect& rect, const QPixmap& image, bool framed);

} // namespace widgets
