#pragma once
// Raised captions of the parameter view's header: the text in a dark shade, then in white two
// pixels further left and one pixel higher, 5 pixels in from the left and centred in height.
// [UI thread]

#include <QRect>
#include <QString>

class QPainter;

namespace views {

/// Draws `text` raised in `rect` with the painter's font, on one line, over what lies there.
void DrawEmbossedText(QPainter& painter, const QString& text, const QRect& rect);

} // namespace views
