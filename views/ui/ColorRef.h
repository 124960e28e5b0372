#pragma once
// Colours the views keep as COLORREF words (0x00BBGGRR, as stored in the settings) and draw
// with as QColor.

#include "platform/com/GdiTypes.h"

#include <QColor>

namespace views {

inline QColor FromColorRef(COLORREF colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline COLORREF ToColorRef(const QColor& colour) {
  return static_cast<COLORREF>(colour.red()) | static_cast<COLORREF>(colour.green()) << 8 |
         static_cast<COLORREF>(colour.blue()) << 16;
}

} // namespace views
