#pragma once
// Rectangles and colours of the controls' set-up calls in Qt's terms.

#include "platform/com/GdiTypes.h"

#include <QColor>
#include <QRect>

namespace mixerui {

/// The rectangle from (left, top) up to, not including, (right, bottom).
inline QRect FromRect(const RECT& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)); }

/// `colour` with the alpha of `opacity` (0.0 .. 1.0, truncated to 0 .. 255).
inline QColor FromColour(COLORREF colour, float opacity = 1.0f) {
  return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour), static_cast<int>(opacity * 255.0f) & 0xFF);
}

} // namespace mixerui
