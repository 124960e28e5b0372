#pragma once
// The bytes of a PNG file of one colour, as a page's package would serve it.

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <string>

namespace transport::testing {

inline std::string PngBytes(const QColor& colour, int size = 8) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(colour);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data().toStdString();
}

} // namespace transport::testing
