#pragma once
// Colours of the controls' set-up calls in Qt's terms.

#include "platform/com/GdiTypes.h"

#include <QColor>

namespace mixerui {

/// `colour` with the alpha of `opacity` (0.0 .. 1.0, truncated to 0 .. 255).
inline QColor FromColour(COLORREF colour, float opacity = 1.0f) {
  return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour), static_cast<int>(opacity * 255.0f) & 0xFF);
}

} // namespace mixerui
