#pragma once
// The framed boxes the widgets of the views draw: a one-pixel frame with its top and left
// edges in one colour and its bottom and right edges in another. [UI thread]

#include <QColor>
#include <QRect>

class QPainter;

namespace widgets {

/// The two colours of a frame.
struct FrameColours {
  QColor topLeft;
  QColor bottomRight;
};

/// The frames of a track's cells, in columns and meters alike: the current track's green, the
/// other tracks' grey.
inline const FrameColours kCurrentTrackFrame{QColor(69, 218, 191), QColor(22, 137, 116)};
inline const FrameColours kOtherTrackFrame{QColor(219, 219, 219), QColor(140, 142, 158)};

/// Frames `rect` (its last column and row included): top and left in `topLeft`, bottom and
/// right in `bottomRight`. Nothing for an empty rectangle.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);
inline void Draw3dRect(QPainter& painter, const QRect& rect, const FrameColours& colours) {
  Draw3dRect(painter, rect, colours.topLeft, colours.bottomRight);
}

} // namespace widgets
