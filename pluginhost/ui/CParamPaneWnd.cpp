/*
 * Repaints the whole pane from the section's active rows each time and caches nothing; SetSection
 * only swaps the source and asks for a repaint.
 */
#include "pluginhost/ui/CParamPaneWnd.h"

#include "pluginhost/ui/CMasterTrackSection.h"

#include <QPainter>

namespace pluginui {
namespace {

constexpr int kLineStep = 4;

QFont LabelFont() {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Arial")});
  font.setPointSize(9);
  font.setWeight(QFont::DemiBold);
  return font;
}

} // namespace

CParamPaneWnd::CParamPaneWnd(QWidget* parent, const QRect& rect, bool border)
    : QWidget(parent), m_border(border) {
  setGeometry(rect);
}

void CParamPaneWnd::SetSection(CMasterTrackSection* section) {
  m_section = section;
  update();
}

void CParamPaneWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect area = rect();
  if (m_border) {
    painter.setPen(Qt::black);
    painter.drawLine(area.topRight(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    // Takes the edge lines out of the area, so that the ground and the grey lines do not paint
    // over them.
    area.adjust(0, 0, -1, -1);
  }
  painter.fillRect(area, QColor::fromRgb(kPaneGround));
  painter.setPen(QColor::fromRgb(kPaneLine));
  for (int y = kLineStep; y < area.bottom(); y += kLineStep) painter.drawLine(area.left(), y, area.right(), y);
  // The guarded pointer also turns null when the strip is destroyed, which leaves the bare ground.
  if (!m_section) return;

  painter.setFont(LabelFont());
  const int flags = Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine;
  int top = 0;
  for (const MasterTrackRecord& row : m_section->Active()) {
    const QString label = QString::fromStdString(row.label);
    // A row's value is its height in pixels, with any fraction cut off: rows of 20 and 30 get
    // bands starting at 0 and 20.
    const int height = static_cast<int>(row.value);
    painter.setPen(QColor::fromRgb(kPaneLabelShade));
    painter.drawText(QRect(0, top, width() - 2, height), flags, label);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, top - 1, width() - 3, height), flags, label);
    top += height;
  }
}

} // namespace pluginui
