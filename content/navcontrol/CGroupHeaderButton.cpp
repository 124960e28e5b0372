/*
 * Draws a stretched face picture, an arrow and the current image and text, all from state that
 * SetText and SetImageList leave behind.
 */
#include "content/navcontrol/CGroupHeaderButton.h"

#include "content/navcontrol/PaneLook.h"
#include "content/navcontrol/PathpaneImageList.h"

#include <QPainter>

namespace navcontrol {
namespace {

constexpr unsigned kHeaderFace = 263;
constexpr unsigned kDropDownArrow = 285;

} // namespace

CGroupHeaderButton::CGroupHeaderButton(QWidget* parent)
    : QAbstractButton(parent), m_face(LoadModuleBitmap(kHeaderFace)),
      m_arrow(MaskedPixmap(LoadModuleBitmap(kDropDownArrow))) {
  setObjectName(QStringLiteral("264"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGroupHeaderButton::SetText(const QString& text, int image) {
  m_text = text;
  m_image = image;
  // repaint() draws a visible header before returning, so the new group shows before the caller
  // goes on, for example to load the tree.
  repaint();
}

void CGroupHeaderButton::paintEvent(QPaintEvent*) {
  if (!m_images) return;
  QPainter painter(this);
  const QRect area = rect();
  painter.fillRect(area, Qt::black);
  if (!m_face.isNull()) painter.drawImage(area, m_face);
  // The arrow keeps 5 pixels free on the right: in a header 162 wide it covers x 141 to 156.
  if (!m_arrow.isNull()) painter.drawPixmap(QRect(area.right() + 1 - 21, area.top() + 5, 16, 11), m_arrow);
  if (m_text.isEmpty()) return;
  const QPixmap image = m_images->Pixmap(m_image);
  if (!image.isNull()) painter.drawPixmap(2, 2, image);
  painter.setFont(PanePixelFont(10));
  painter.setPen(Qt::black);
  // Text starts at 20 with or without an image, which clears a 16 pixel image drawn at 2.
  painter.drawText(QRect(area.left() + 20, area.top(), area.width() - 20, area.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

} // namespace navcontrol
