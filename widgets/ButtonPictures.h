#pragma once
// How a bitmap button takes its state pictures: the program's grey shades become the current
// 3D colours, and each picture is copied through the fitting routine that draws a picture into
// a target of a given size, stretched over it or kept in its aspect on black. [UI thread]

#include <QImage>
#include <QPixmap>
#include <QSize>

class QPalette;

namespace widgets {

/// `image` with its greys 128, 192 and 223 (the pictures' shadow, face and light) replaced by
/// the palette's dark, button and midlight colours.
QImage MapTo3DColours(QImage image, const QPalette& palette);

/// `image` drawn into a new picture of `size`: stretched over all of it, or with `fit` scaled
/// to keep its aspect, centred on black. Null for a null or empty image or an empty size.
QPixmap FitPicture(const QPixmap& image, QSize size, bool fit);

} // namespace widgets
