/*
 * Derives both fonts from one Arial base with a sans-serif style hint, so they differ in nothing
 * but how the size is given.
 */
#include "content/navcontrol/PaneLook.h"

namespace navcontrol {
namespace {

QFont Arial() {
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  return font;
}

} // namespace

QFont PanePointFont(double pointSize) {
  QFont font = Arial();
  font.setPointSizeF(pointSize);
  return font;
}

QFont PanePixelFont(int pixelSize) {
  QFont font = Arial();
  font.setPixelSize(pixelSize);
  return font;
}

} // namespace navcontrol
