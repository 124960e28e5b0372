/*
 * Builds a font from scratch and assigns it over the caller's, so nothing of the old font remains;
 * the face follows the default locale and the pixel size follows the window's resolution.
 */
#include "widgets/CreateUiFont.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace widgets {

namespace {

constexpr int kDefaultDotsPerInch = 96;

// Without a window the primary screen decides, and without a screen 96 is used.
int DotsPerInchOf(const QWidget* window) {
  if (window) return window->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : kDefaultDotsPerInch;
}

} // namespace

void CreateUiFont(QFont& font, int points, const QWidget* window, int weight,
                  const QString& japaneseFace, const QString& otherFace) {
  const bool japanese = QLocale().language() == QLocale::Japanese;
  QFont made(japanese ? japaneseFace : otherFace);
  // The rounding multiply-divide of the pixel height.
  made.setPixelSize(static_cast<int>(std::lround(static_cast<double>(points) * DotsPerInchOf(window) / 72.0)));
  made.setWeight(static_cast<QFont::Weight>(weight));
  made.setItalic(false);
  made.setUnderline(false);
  made.setStrikeOut(false);
  made.setStyleHint(QFont::TypeWriter);
  made.setFixedPitch(false);
  font = made;
}

} // namespace widgets
