#pragma once
// The panel's cell rectangles (right and bottom exclusive) as Qt rectangles.

#include "platform/com/GdiTypes.h"

#include <QRect>

namespace views {

inline QRect PanelRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

} // namespace views
