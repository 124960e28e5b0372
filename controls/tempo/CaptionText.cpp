/*
 * Draws a caption between a save and a restore of the painter, so the font, pen and hint set here
 * do not carry over into the caller's later drawing.
 */
#include "controls/tempo/CaptionText.h"

#include <QFont>
#include <QPainter>

#include <cstdlib>

namespace tempo {

void DrawCaptionText(QPainter& painter, const QString& text, const QRect& rect, const QColor& colour,
                     const char* face, int pointSize, bool antiAlias, bool centre) {
  painter.save();
  QFont font(QString::fromLatin1(face));
  // QFont needs a size above zero, so -8 and 8 both give 8 points.
  font.setPointSize(std::abs(pointSize));
  font.setStyleStrategy(antiAlias ? QFont::PreferAntialias : QFont::NoAntialias);
  painter.setFont(font);
  painter.setPen(colour);
  painter.setRenderHint(QPainter::TextAntialiasing, antiAlias);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine | (centre ? Qt::AlignHCenter : Qt::AlignLeft);
  painter.drawText(rect, flags, text);
  painter.restore();
}

} // namespace tempo
