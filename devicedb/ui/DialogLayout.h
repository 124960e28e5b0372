#pragma once
// How the pages lay out their controls: dialog units turned into pixels with the dialog
// font's average character size, the dialog font, and the texts of the user's language.

#include <QFont>
#include <QLocale>
#include <QRect>
#include <QString>

class QWidget;

namespace devicedb::ui {

/// The font of the pages' dialogs (a sans-serif face of 8 points).
QFont DialogFont();

/// Dialog units of one font: x units are quarters of the average character width, y units
/// eighths of the character height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int units) const { return units * m_charWidth / 4; }
  int Y(int units) const { return units * m_charHeight / 8; }
  /// A rectangle given in dialog units, in pixels.
  QRect Rect(int x, int y, int width, int height) const {
    return {X(x), Y(y), X(width), Y(height)};
  }

 private:
  int m_charWidth;
  int m_charHeight;
};

/// The locale of a locale identifier (its primary language; the default one when unknown).
QLocale LocaleOfLcid(unsigned lcid);

/// True when the user's language (the default locale) is Japanese.
bool UserLanguageIsJapanese();

/// `japanese` (UTF-8) when the user's language is Japanese and it is given, else `english`.
QString LocalText(const char* english, const char* japanese = nullptr);

/// Names `widget` by its control id, places it at `rect` (dialog units) and returns it.
template <class W>
W* Place(W* widget, int id, const DialogUnits& units, QRect rect) {
  widget->setObjectName(QString::number(id));
  widget->setGeometry(units.Rect(rect.x(), rect.y(), rect.width(), rect.height()));
  return widget;
}

} // namespace devicedb::ui
