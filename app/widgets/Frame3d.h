#pragma once
// The framed boxes the widgets of the views draw: a one-pixel frame with its top and left
// edges in one colour and its bottom and right edges in another. [UI thread]

#include <QColor>
#include <QRect>

class QPainter;

namespace widgets {

/// Frames `rect` (its last column and row included): top and left in `topLeft`, bottom and
/// right in `bottomRight`. Nothing for an empty rectangle.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

} // namespace widgets
