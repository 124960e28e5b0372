/*
 * Paints the whole strip in one pass: background and top rule, then the centred text, then the
 * framed bar with its black fill.
 */
#include "content/navcontrol/CStatusLine.h"

#include "content/navcontrol/PaneLook.h"

#include <QPainter>

namespace navcontrol {

CStatusLine::CStatusLine(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("105"));
  // Qt does not erase the widget beforehand, so paintEvent has to cover the full rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStatusLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  painter.fillRect(rect(), kPaneBackground);
  painter.setPen(Qt::black);
  painter.drawLine(0, 0, w - 1, 0);

  const int inner = w - 6;
  // At width 206 and share 75, inner is 200, the text takes 150 and the bar 50.
  const int textWidth = inner * m_textShare / 100;
  painter.setFont(PanePixelFont(10));
  painter.drawText(QRect(3, 2, textWidth, h - 4), Qt::AlignCenter | Qt::TextSingleLine, m_text);

  const QRect bar(3 + textWidth, 2, inner - textWidth, h - 4);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(bar.adjusted(0, 0, -1, -1));
  const int range = m_rangeMax - m_rangeMin;
  if (range > 0) {
    // Widened before the multiplication so that the product does not overflow an int; a position
    // past the maximum is capped below.
    const int filled = static_cast<int>(static_cast<long long>(m_position - m_rangeMin) * bar.width() / range);
    if (filled > 0) painter.fillRect(QRect(bar.left(), bar.top(), std::min(filled, bar.width()), bar.height()), Qt::black);
  }
}

} // namespace navcontrol
