/*
 * Paints a picture with the list's current text over it and turns a left click into a message for
 * the parent panel. The label reads the list at paint time and keeps no copy of the text, so a
 * changed list shows only after a repaint.
 */
#include "plugins/arranger/panel/CValueLabel.h"

#include "plugins/arranger/document/IArrangerPanel.h"
#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/PanelColours.h"
#include "plugins/arranger/panel/PanelEvent.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace arranger {

CValueLabel::CValueLabel(QWidget* panel, int id, const QImage& picture)
    : QWidget(panel), m_id(id), m_picture(picture) {
  setObjectName(QString::number(id));
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::ArrowCursor);
}

void CValueLabel::SetTip(unsigned id) { setToolTip(id == 0 ? QStringLiteral("Panel") : BandkitString(id)); }

void CValueLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_picture.isNull())
    painter.fillRect(rect(), kPanelBackground);
  else
    painter.drawImage(0, 0, m_picture);
  // m_list is a QPointer and turns null when the list is destroyed, so the label then shows its
  // picture alone.
  if (!m_list || m_list->currentIndex() < 0) return;
  painter.setFont(UiFont(m_emphasis));
  painter.setPen(m_textColour);
  // Leaves 3 pixels on the left and 13 on the right: a label 100 wide has 84 for its text.
  const QRect box = rect().adjusted(3, 2, -3 - 10, -2);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_list->currentText());
}

void CValueLabel::mousePressEvent(QMouseEvent* event) {
  // Posted rather than sent, so the panel handles it after this handler has returned; Qt's queue
  // then owns and deletes the event.
  if (event->button() == Qt::LeftButton && parentWidget())
    QCoreApplication::postEvent(parentWidget(), new PanelEvent(kOpenListMessage, static_cast<DWORD>(m_id)));
  QWidget::mousePressEvent(event);
}

void CValueLabel::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The callback comes before update() because it may change the emphasis, and SetEmphasis does
  // not repaint by itself.
  if (m_onFocus) m_onFocus();
  update();
}

} // namespace arranger
