#pragma once
// What the build-time painting tools share: the run of a tool (one argument, the folder the
// pictures go to), writing each picture as "<type>/<id>" below it, and the drawing helpers
// several tools paint their faces with.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>
#include <initializer_list>
#include <span>
#include <utility>

namespace picturetool {

/// The folder of one type of picture ("PNG", "BITMAP") below the tool's output folder.
class PictureFolder {
 public:
  PictureFolder(const QDir& root, const QString& type) : m_root(root), m_type(type) {}

  /// Writes `image` as "<type>/<id>" in PNG form; tells on stderr when it cannot.
  bool Save(int id, const QImage& image) const;
  /// Writes every picture of `pictures`, also after one fails; whether all were written.
  bool SaveAll(std::span<const std::pair<int, QImage>> pictures) const;

 private:
  QDir m_root;
  QString m_type;
};

/// The body of a painting tool's main: with one argument, the output folder, makes the `type`
/// folder below it and lets `paint` write the pictures there. 0 when all were written, 1 when
/// the folder or a picture could not be, 2 (with a usage line) for other arguments.
int RunPictureTool(int argc, char** argv, const QString& type, const std::function<bool(const PictureFolder&)>& paint);

/// An image of `size` in `format` filled with `colour`.
QImage Filled(QSize size, const QColor& colour, QImage::Format format);

/// A gradient from `top` at `from` to `bottom` at `to`.
QLinearGradient Shade(QPointF from, QPointF to, const QColor& top, const QColor& bottom);

/// The closed outline through `corners`, in order.
QPainterPath Outline(std::initializer_list<QPointF> corners);

} // namespace picturetool
