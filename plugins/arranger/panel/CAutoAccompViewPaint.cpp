// The panel's own painting: the background colour, the background picture at its own size
// (never stretched) and the captions beside the controls. The controls paint themselves on
// top; Qt keeps the panel's painting out of them.
#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/CAutoAccompView.h"
#include "plugins/arranger/panel/CMainFrame.h"
#include "plugins/arranger/panel/PanelColours.h"
#include "plugins/arranger/panel/PanelLayout.h"

#include <QPainter>

namespace arranger {

using namespace panel;

namespace {

/// The captions' font: a sans face at 8 points, anti-aliased.
QFont CaptionFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(8);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

void DrawCaption(QPainter& painter, const QString& text, const QRect& box) {
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

} // namespace

void CAutoAccompView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kPanelBackground);
  if (m_document) {
    const QImage picture = BandkitPicture(kBackgroundPicture);
    if (!picture.isNull()) {
      const QSize size = picture.size().boundedTo(QSize(kPanelWidth, kPanelHeight)).boundedTo(this->size());
      painter.drawImage(QPoint(0, 0), picture, QRect(QPoint(0, 0), size));
    }
  }
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(CaptionFont());
  painter.setPen(kCaptionColour);
  const QRect area = rect();
  for (const CaptionPlace& caption : kCaptions)
    DrawCaption(painter, BandkitString(caption.text), QRect(QPoint(caption.x, caption.y), area.bottomRight()));
  for (const PartPlace& part : kParts) {
    const QRect button = PartRect(part);
    DrawCaption(painter, BandkitString(part.caption), QRect(QPoint(button.right() + 1 + 3, button.top()), area.bottomRight()));
  }
}

} // namespace arranger
