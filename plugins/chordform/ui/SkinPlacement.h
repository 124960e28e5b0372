#pragma once
// Where a child of the chord-form window sits and what lies under it: the placement read from
// the layout strings, and the part of the window picture under the child. The drawn children
// (PictureWnd) and the buttons share them. [UI thread]

#include <QRect>

#include <optional>

class QPainter;
class QWidget;

namespace chordform {

/// Places `window` at layout position `positionId` with `size`, names it by that id (its object
/// name, the id in decimal) and shows it. The placement in the parent's coordinates; nothing,
/// the window untouched, when the position string cannot be read.
std::optional<QRect> PlaceAtLayoutPosition(QWidget& window, int positionId, QSize size);

/// Paints, at the painter's origin, the part of the skin's window picture of `size` at
/// `topLeft` (parent coordinates); nothing while no skin is loaded.
void PaintSkinUnder(QPainter& painter, QPoint topLeft, QSize size);

} // namespace chordform
