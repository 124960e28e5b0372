/*
 * Draws legacy code-page text through the painter of a device context. DrawTextAtPoint only
 * measures: it turns the measured size into a rectangle of whole pixels and hands that to
 * DrawTextInRect, which does the painting. Font, colours and background mode come from the
 * context, while alignment and alpha come with the call.
 */
#include "shared/pictures/PictureText.h"

#include "platform/sys/CodePage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace pictures {

namespace {

bool Usable(HDC dc) { return dc && dc->painter && dc->painter->isActive(); }

QColor ColourOf(COLORREF colour, int alpha) {
  return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour), alpha);
}

int PixelExtent(float value) {
  const float whole = std::trunc(value);
  return static_cast<int>(value > whole ? whole + 1.0f : whole);
}

} // namespace

QString TextFromLegacy(const char* text) {
  if (!text) return QString();
  return QString::fromStdWString(sys::WideFromLegacy(std::string_view(text, std::strlen(text))));
}

RECT RectForMeasuredText(float x, float y, float width, float height) {
  const LONG left = static_cast<LONG>(x);
  const LONG top = static_cast<LONG>(y);
  return RECT{left, top, left + PixelExtent(width), top + PixelExtent(height)};
}

BOOL DrawTextInRect(HDC dc, const char* text, const RECT* rect, int align, float alpha) {
  if (!Usable(dc) || !rect) return FALSE;
  QPainter& painter = *dc->painter;
  const QRectF layout(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  // Filled before the text is checked, so a null text still leaves the background painted although
  // the call answers FALSE. The text alpha does not apply here.
  if (dc->backgroundMode != TRANSPARENT) painter.fillRect(layout, ColourOf(dc->backgroundColour, 255));
  if (!text) return FALSE;
  const int horizontal = align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
  painter.save();
  painter.setFont(dc->font);
  // An alpha of 0.5 gives 127.5, cut to 127. The mask keeps the result within the 0 to 255 that
  // QColor accepts.
  painter.setPen(ColourOf(dc->textColour, static_cast<int>(alpha * 255.0f) & 0xFF));
  painter.drawText(layout, horizontal | Qt::AlignTop | Qt::TextWordWrap, TextFromLegacy(text));
  painter.restore();
  return TRUE;
}

BOOL DrawTextAtPoint(HDC dc, const char* text, const POINT* at, int align, float alpha) {
  if (!Usable(dc) || !text || !at) return FALSE;
  // The painter's device is passed so that the metrics follow its resolution. With flags 0 a
  // newline still starts a new line.
  const QSizeF size = QFontMetricsF(dc->font, dc->painter->device()).size(0, TextFromLegacy(text));
  const RECT rect = RectForMeasuredText(static_cast<float>(at->x), static_cast<float>(at->y),
                                        static_cast<float>(size.width()), static_cast<float>(size.height()));
  return DrawTextInRect(dc, text, &rect, align, alpha);
}

} // namespace pictures
