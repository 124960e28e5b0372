/*
 * Supplies the dialog font, the pixel size of its dialog units and the language choice for texts
 * and locales.
 */
#include "devicedb/ui/DialogLayout.h"

#include <QFontMetrics>

namespace devicedb::ui {

QFont DialogFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  // The average width of the 52 letters, rounded, as dialog templates measure it.
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Rounds letters / 52 to the nearest pixel: 390 gives 15, then 16 / 2 = 8. The lower bound of 1
  // keeps the unit from becoming zero.
  m_charWidth = std::max(1, (letters / 26 + 1) / 2);
  m_charHeight = std::max(1, metrics.height());
}

QLocale LocaleOfLcid(unsigned lcid) {
  // The low 10 bits are the primary language, so 0x0411 gives 0x11.
  switch (lcid & 0x3FF) {
    case 0x09: return QLocale(QLocale::English);
    case 0x11: return QLocale(QLocale::Japanese);
    default: return QLocale();
  }
}

bool UserLanguageIsJapanese() { return QLocale().language() == QLocale::Japanese; }

QString LocalText(const char* english, const char* japanese) {
  if (japanese && UserLanguageIsJapanese()) return QString::fromUtf8(japanese);
  return QString::fromUtf8(english);
}

} // namespace devicedb::ui
