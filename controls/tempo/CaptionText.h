#pragma once
// Captions of the tempo and transpose control: one line of text in a rectangle, centred
// vertically, left-aligned or centred, never wrapped, in a face at a point size. [UI thread]

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace tempo {

/// The colour of the labels and button captions.
inline const QColor kCaptionColour(54, 73, 111);

/// Draws `text` into `rect` with `face` at |pointSize| points; `antiAlias` smooths the glyphs.
void DrawCaptionText(QPainter& painter, const QString& text, const QRect& rect, const QColor& colour,
                     const char* face, int pointSize, bool antiAlias, bool centre);

} // namespace tempo
