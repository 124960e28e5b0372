/*
 * Measures a text and, when it is too wide, grows a start of it one grapheme at a time until the
 * next would overflow.
 */
#include "plugins/mixer/ui/controls/TextFitting.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace mixerui {

namespace {

QSize Measure(const QFontMetricsF& metrics, const QString& text) {
  return QSize(static_cast<int>(metrics.horizontalAdvance(text)) + 1, static_cast<int>(metrics.height()) + 1);
}

} // namespace

TextFit FitWholeCharacters(const QString& text, const QFont& font, int width) {
  TextFit fit;
  if (width <= 0) return fit;
  const QFontMetricsF metrics(font);
  fit.measured = Measure(metrics, text);
  if (fit.measured.width() <= width) {
    fit.length = static_cast<int>(text.size());
    return fit;
  }
  fit.length = 0;
  // If not even the first character fits, the result is length 0 with the size of an empty text.
  fit.measured = Measure(metrics, QString());
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  characters.toStart();
  // toNextBoundary returns -1 past the end, which ends the loop.
  for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
    const QSize measured = Measure(metrics, text.left(end));
    if (measured.width() > width) break;
    fit.length = static_cast<int>(end);
    fit.measured = measured;
  }
  return fit;
}

} // namespace mixerui
