/*
 * Paints a picture button by hand: every paint reads the enabled and down state kept by
 * QAbstractButton and picks picture, text colour and caption position from it. The colour setter
 * only stores its values, so a change on a visible button shows at the next paint.
 */
#include "plugins/arranger/panel/CAaBitmapButton.h"

#include "plugins/arranger/module/CBandkitApp.h"

#include <QPainter>

namespace arranger {

CAaBitmapButton::CAaBitmapButton(QWidget* panel, int id) : QAbstractButton(panel) {
  setObjectName(QString::number(id));
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::ArrowCursor);
}

void CAaBitmapButton::SetColours(const QColor& enabled, const QColor& disabled) {
  m_enabledColour = enabled;
  m_disabledColour = disabled;
}

void CAaBitmapButton::SetTip(unsigned id) {
  setToolTip(id == 0 ? QStringLiteral("CreateButton") : BandkitString(id));
}

void CAaBitmapButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool enabled = isEnabled();
  const bool pressed = enabled && isDown();
  const QImage picture = BandkitPicture(enabled ? m_image + (pressed ? 1 : 2) : m_image);
  if (!picture.isNull()) {
    // An enabled picture starts at the top left corner; a disabled one is centred, and left out
    // when it is taller than the button.
    if (enabled)
      painter.drawImage(0, 0, picture);
    else if (height() >= picture.height())
      painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
  }
  painter.setFont(UiFont());
  painter.setPen(enabled ? m_enabledColour : m_disabledColour);
  QRect box = rect().adjusted(0, 0, 0, -2);
  if (pressed) box.translate(2, 2);
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace arranger
