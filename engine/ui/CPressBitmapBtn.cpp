#include "engine/ui/CPressBitmapBtn.h"

#include <QMouseEvent>

namespace engineui {

void CPressBitmapBtn::SetHandlers(Handler pushed, Handler unpushed) {
  m_pushed = std::move(pushed);
  m_unpushed = std::move(unpushed);
}

void CPressBitmapBtn::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !m_held) {
    m_held = true;
    if (m_pushed) m_pushed();
  }
  widgets::CBitmapBtn::mousePressEvent(event);
}

void CPressBitmapBtn::mouseReleaseEvent(QMouseEvent* event) {
  // Only a press of this button is ended: a release of a press that began elsewhere is not.
  if (event->button() == Qt::LeftButton && m_held) {
    m_held = false;
    if (m_unpushed) m_unpushed();
  }
  widgets::CBitmapBtn::mouseReleaseEvent(event);
}

} // namespace engineui
