/*
 * Keeps eight faces in one array and paints the one that the button's current pressed, enabled and
 * checked states select. SetFace and FaceIndex must use the same weights, or a face would be
 * stored under one state and drawn for another.
 */
#include "plugins/arranger/panel/CToggleButton.h"

#include "plugins/arranger/module/CBandkitApp.h"

#include <QPainter>

namespace arranger {

namespace {

const QColor kNoPicture(0xC0, 0xC0, 0xC0);

bool IsState(int value) { return value == 0 || value == 1; }

} // namespace

CToggleButton::CToggleButton(QWidget* panel, int id, int index) : QAbstractButton(panel), m_index(index) {
  setObjectName(QString::number(id));
  setCheckable(true);
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::ArrowCursor);
}

void CToggleButton::SetFace(int checked, int enabled, int pressed, unsigned pictureId, const QString& text,
                            const QColor& colour) {
  // Values outside 0 and 1 are refused, which keeps the index within 0 to 7: checked, enabled and
  // not pressed gives 0 + 2 + 4 = 6. No repaint is requested here.
  if (!IsState(checked) || !IsState(enabled) || !IsState(pressed)) return;
  m_faces[static_cast<std::size_t>(pressed + 2 * enabled + 4 * checked)] = {pictureId, text, colour};
}

void CToggleButton::SetTip(unsigned id) {
  setToolTip(id == 0 ? QStringLiteral("Toggle Button") : BandkitString(id));
}

int CToggleButton::FaceIndex() const {
  return (isDown() ? 1 : 0) + (isEnabled() ? 2 : 0) + (isChecked() ? 4 : 0);
}

void CToggleButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Face& face = m_faces[static_cast<std::size_t>(FaceIndex())];
  if (face.picture == 0) {
    // A face that was never set also has picture 0 and ends up here.
    painter.fillRect(rect(), kNoPicture);
  } else if (const QImage picture = BandkitPicture(face.picture); !picture.isNull()) {
    painter.drawImage(0, 0, picture);
  }
  if (!m_showText || face.text.isEmpty()) return;
  painter.setFont(UiFont());
  painter.setPen(face.colour);
  // Both boxes are one pixel smaller than the button, so the centred text keeps its room and moves
  // one pixel right and down while pressed.
  const QRect box = isDown() ? rect().adjusted(1, 1, 0, 0) : rect().adjusted(0, 0, -1, -1);
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, face.text);
}

} // namespace arranger
