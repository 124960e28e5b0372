/*
 * Paints a caption twice, the shade first so that the shifted white copy stays on top.
 */
#include "views/ui/strip/EmbossedText.h"

#include <QFontMetrics>
#include <QPainter>

namespace views {
namespace {

const QColor kShade(115, 115, 135);
constexpr int kIndent = 5;

} // namespace

void DrawEmbossedText(QPainter& painter, const QString& text, const QRect& rect) {
  const QFontMetrics metrics(painter.font());
  // A 14-pixel font in a 22-pixel rect at 0 gets top 4; drawText takes the baseline, hence the
  // added ascent.
  const int top = rect.top() + rect.height() / 2 - metrics.height() / 2;
  const int baseline = top + metrics.ascent();
  const int x = rect.left() + kIndent;
  painter.setPen(kShade);
  painter.drawText(x, baseline, text);
  painter.setPen(Qt::white);
  painter.drawText(x - 2, baseline - 1, text);
}

} // namespace views
