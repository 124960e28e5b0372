/*
 * Paints a text label over a cropped piece of a larger picture. Create fixes the rectangle,
 * SetBackground crops the picture by it, and SetText measures the text with the current font;
 * paintEvent then puts the results together. The font has to be set before the text, because text
 * set without a font is dropped, and a label without a background paints nothing.
 */
#include "plugins/mixer/ui/controls/PartCtrl.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/controls/Geometry.h"
#include "plugins/mixer/ui/controls/TextFitting.h"

#include <QPainter>

namespace mixerui {

void DrawStyledText(QPainter& painter, const QString& text, const QRect& rect, UINT style, float opacity) {
  int flags = Qt::TextSingleLine;
  switch (style & kStyleHorizontal) {
    case 1: flags |= Qt::AlignHCenter; break;
    case 2: flags |= Qt::AlignRight; break;
    default: flags |= Qt::AlignLeft; break;
  }
  switch (style & kStyleVertical) {
    case 0x10: flags |= Qt::AlignVCenter; break;
    case 0x20: flags |= Qt::AlignBottom; break;
    default: flags |= Qt::AlignTop; break;
  }
  painter.setRenderHint(QPainter::TextAntialiasing, (style & kStyleClearType) != 0);
  // The pen's colour is read first, because drawing the shadow replaces the pen.
  QColor colour = painter.pen().color();
  if (style & kStyleShadow) {
    painter.setPen(QColor(0, 0, 0, 0x26));
    painter.drawText(rect.translated(1, 1), flags, text);
  }
  // The opacity replaces the colour's own alpha: 1.0 gives 255, 0.5 gives 127.
  colour.setAlpha(static_cast<int>(opacity * 255.0f) & 0xFF);
  painter.setPen(colour);
  painter.drawText(rect, flags, text);
}

PartCtrl::PartCtrl() { setAttribute(Qt::WA_OpaquePaintEvent); }

BOOL PartCtrl::Create(int left, int top, int right, int bottom, UINT id, QWidget* parent, const char* text) {
  if (!parent) return FALSE;
  // QRect takes inclusive corners, so right and bottom lose one: left 10 and right 110 give a
  // width of 100.
  m_rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  m_id = id;
  setParent(parent);
  setGeometry(m_rect);
  setWindowTitle(QString::fromUtf8(text ? text : "PartCtrl"));
  setFocusPolicy(Qt::NoFocus);
  show();
  return TRUE;
}

BOOL PartCtrl::SetBackground(UINT pictureId, UINT textStyle) {
  // The old background goes before the load, so a failed call leaves none and Draw then does
  // nothing.
  m_background = QImage();
  pictures::CPngImage picture;
  if (!LoadMixerPicture(picture, pictureId) || m_rect.isEmpty()) return FALSE;
  m_background = QImage(m_rect.size(), QImage::Format_ARGB32_Premultiplied);
  m_background.fill(Qt::white);
  QPainter painter(&m_background);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  picture.Draw(&dc, 0, 0, m_rect.width(), m_rect.height(), m_rect.left(), m_rect.top(), m_rect.width(),
               m_rect.height());
  m_textStyle = textStyle;
  return TRUE;
}

QString PartCtrl::Capped(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  if (bytes.size() <= kMostTextBytes) return text;
  // Cut before the character that would cross the limit, never inside one.
  qsizetype end = kMostTextBytes;
  while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  // `end` is now at the start of a character: if byte 255 is the second byte of a two-byte
  // character, `end` steps back to 254 and that character is dropped whole.
  return QString::fromUtf8(bytes.left(end));
}

BOOL PartCtrl::SetText(const QString& whole, BOOL* fits, BOOL redraw) {
  const QString text = Capped(whole);
  // Neither case writes `fits`, so a caller that reads it sets it beforehand.
  if (text == m_text || !m_font) return TRUE;
  if (width() <= 0 || height() <= 0) return FALSE;
  const TextFit fit = FitWholeCharacters(text, *m_font, width());
  // -1 stands for the whole text; paintEvent reuses this length without measuring again.
  m_fitLength = fit.length == text.size() ? -1 : fit.length;
  m_text = text;
  if (fits) *fits = m_fitLength == -1 ? TRUE : FALSE;
  if (redraw) Draw();
  return TRUE;
}

COLORREF PartCtrl::SetTextColor(COLORREF colour) {
  const COLORREF previous = m_textColour;
  m_textColour = colour;
  return previous;
}

void PartCtrl::UpdateToolTipText(const QString& text) {
  if (!toolTip().isEmpty()) setToolTip(text);
}

void PartCtrl::Draw() {
  if (isVisible() && !m_background.isNull()) repaint();
}

void PartCtrl::paintEvent(QPaintEvent*) {
  if (m_background.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_background);
  if (!m_font || m_rect.isEmpty()) return;
  painter.setFont(*m_font);
  painter.setPen(FromColour(m_textColour));
  const QString shown = m_fitLength == -1 ? m_text : m_text.left(m_fitLength);
  DrawStyledText(painter, shown, rect(), m_textStyle, m_textOpacity);
}

} // namespace mixerui
