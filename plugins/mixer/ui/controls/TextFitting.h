#pragma once
// Fitting a caption or a name into a width: the longest start of the text made of whole
// characters (a character of several code units, or of several code points drawn as one, is
// never cut) whose measured width plus one pixel fits. [UI thread]

#include <QFont>
#include <QSize>
#include <QString>

namespace mixerui {

struct TextFit {
  int length = -1;  ///< code units of the fitting start; -1 for a width of 0 or less
  QSize measured;   ///< width + 1 and height + 1 of that start, as measured
};

TextFit FitWholeCharacters(const QString& text, const QFont& font, int width);

} // namespace mixerui
