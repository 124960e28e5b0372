/*
 * Paints the picture through the base class first, because the caption drawn after it must lie on
 * top.
 */
#include "controls/tempo/CCaptionBitmapButton.h"

#include "controls/tempo/CaptionText.h"

#include <QPainter>

namespace tempo {

void CCaptionBitmapButton::paintEvent(QPaintEvent* event) {
  CBitmapButton::paintEvent(event);
  QPainter painter(this);
  DrawCaptionText(painter, text(), rect(), kCaptionColour, "Verdana", 8, true, true);
}

} // namespace tempo
