#pragma once
// Text drawn with the font and colours of a device context, with a text alpha. Texts are bytes
// in the legacy code page; bytes that do not convert are drawn as U+FFFD. [UI thread]

#include "shared/pictures/DeviceContext.h"

#include <QString>

namespace pictures {

/// Draws `text` into `rect`, lines wrapped at word boundaries and aligned centre (`align` 1),
/// right (2) or left (any other). An opaque background mode fills the whole rectangle with the
/// background colour first. FALSE without an active context or text.
BOOL DrawTextInRect(HDC dc, const char* text, const RECT* rect, int align, float alpha);

/// Measures `text` laid out from `at` without wrapping and draws it into the rectangle that
/// holds it. FALSE without an active context or text.
BOOL DrawTextAtPoint(HDC dc, const char* text, const POINT* at, int align, float alpha);

/// The rectangle of a measured box: position truncated, width and height rounded up to whole
/// pixels (10.2 gives 11, 10.0 gives 10).
RECT RectForMeasuredText(float x, float y, float width, float height);

/// `text` (legacy code-page bytes, null-terminated) as a QString; null gives a null string.
QString TextFromLegacy(const char* text);

} // namespace pictures
