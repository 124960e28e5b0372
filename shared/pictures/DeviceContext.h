#pragma once
// DeviceContext: what the drawing calls draw into: a QPainter on the target, plus the state a
// GDI device context keeps for text (the selected font, text colour, background mode and
// background colour). The owner of the painter keeps it active while the context is used.
// [UI thread]

#include "platform/com/GdiTypes.h"

#include <QFont>

class QPainter;

namespace pictures {

struct DeviceContext {
  QPainter* painter = nullptr;  ///< not owned; must be active
  QFont font;                   ///< the selected font
  COLORREF textColour = RGB(0, 0, 0);
  int backgroundMode = OPAQUE;  ///< TRANSPARENT or OPAQUE
  COLORREF backgroundColour = RGB(255, 255, 255);
};

using HDC = DeviceContext*;

} // namespace pictures
