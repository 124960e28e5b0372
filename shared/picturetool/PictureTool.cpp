/*
 * Runs a painting tool from its arguments to its exit code and supplies the helpers for its
 * pictures. RunPictureTool makes the type folder first, because saving an image does not create
 * folders, and then passes a PictureFolder to the tool's own paint function.
 */
#include "shared/picturetool/PictureTool.h"

#include <QGuiApplication>

#include <cstdio>

namespace picturetool {

bool PictureFolder::Save(int id, const QImage& image) const {
  const QString path = m_root.filePath(QStringLiteral("%1/%2").arg(m_type).arg(id));
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

bool PictureFolder::SaveAll(std::span<const std::pair<int, QImage>> pictures) const {
  bool all = true;
  // Save stands on the left of && so that it runs for each picture, even after an earlier one has
  // failed.
  for (const auto& [id, image] : pictures) all = Save(id, image) && all;
  return all;
}

int RunPictureTool(int argc, char** argv, const QString& type, const std::function<bool(const PictureFolder&)>& paint) {
  // Created before the arguments are counted, since Qt removes the options it recognises, such as
  // -platform, from argc and argv. It lives until `paint` has returned.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  if (!root.mkpath(type)) {
    std::fprintf(stderr, "cannot make %s\n", qPrintable(root.filePath(type)));
    return 1;
  }
  return paint(PictureFolder(root, type)) ? 0 : 1;
}

QImage Filled(QSize size, const QColor& colour, QImage::Format format) {
  QImage image(size, format);
  image.fill(colour);
  return image;
}

QLinearGradient Shade(QPointF from, QPointF to, const QColor& top, const QColor& bottom) {
  QLinearGradient shade(from, to);
  shade.setColorAt(0, top);
  shade.setColorAt(1, bottom);
  return shade;
}

QPainterPath Outline(std::initializer_list<QPointF> corners) {
  QPainterPath outline;
  for (const QPointF& corner : corners) {
    if (outline.elementCount() == 0)
      outline.moveTo(corner);
    else
      outline.lineTo(corner);
  }
  outline.closeSubpath();
  return outline;
}

} // namespace picturetool
