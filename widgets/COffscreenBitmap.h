#pragma once
// COffscreenBitmap: a picture of the program's resources held in memory at a fixed size, for
// views that draw the same picture often: stretched over the whole size, or copied unscaled
// to its top-left corner. [UI thread]

#include <QPixmap>

#include <cstdint>

class QPainter;

namespace widgets {

class COffscreenBitmap {
 public:
  /// Makes the `width` x `height` image of picture `id`: stretched when `stretch` and the
  /// sizes differ, else unscaled at the top left (the rest transparent). Without the picture
  /// the image is empty.
  COffscreenBitmap(std::uint16_t id, int width, int height, bool stretch);

  /// Draws the whole image at (x, y); false when there is no image.
  bool Draw(QPainter& painter, int x, int y) const;
  const QPixmap& Image() const { return m_image; }

 private:
  QPixmap m_image;
};

} // namespace widgets
