/*
 * A button drawn entirely from up to four pictures, one per state. The pictures come from resource
 * ids or from the caller, and painting picks one by the button's present state. The normal picture
 * is required, since it gives the size and stands in for the others.
 */
#include "app/ui/controls/CBitmapBtn.h"

#include "app/ui/controls/ProgramPictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace app {

CBitmapBtn::CBitmapBtn(QWidget* parent) : QAbstractButton(parent) {}

BOOL CBitmapBtn::LoadBitmaps(std::uint16_t normal, std::uint16_t selected, std::uint16_t focused,
                             std::uint16_t disabled) {
  // Cleared first, so no picture of an earlier set survives a load that fails part way.
  for (QPixmap& picture : m_pictures) picture = QPixmap();
  m_pictures[kNormal] = BitmapResource(normal);
  if (m_pictures[kNormal].isNull()) return FALSE;
  BOOL all = TRUE;
  const std::uint16_t ids[] = {normal, selected, focused, disabled};
  for (int state = kSelected; state < kStates; ++state) {
    if (ids[state] == 0) continue;
    m_pictures[state] = BitmapResource(ids[state]);
    if (m_pictures[state].isNull()) all = FALSE;
  }
  update();
  return all;
}

BOOL CBitmapBtn::SetBitmaps(const QPixmap& normal, const QPixmap& selected, const QPixmap& focused,
                            const QPixmap& disabled) {
  // On this return the earlier pictures stay in place.
  if (normal.isNull()) return FALSE;
  // Copies, so the caller may let its pictures go.
  m_pictures[kNormal] = normal.copy();
  m_pictures[kSelected] = selected.copy();
  m_pictures[kFocused] = focused.copy();
  m_pictures[kDisabled] = disabled.copy();
  update();
  return TRUE;
}

const QPixmap& CBitmapBtn::Current() const {
  // Disabled wins over pushed, and pushed over focused.
  const State state = !isEnabled() ? kDisabled : isDown() ? kSelected : hasFocus() ? kFocused : kNormal;
  return m_pictures[state].isNull() ? m_pictures[kNormal] : m_pictures[state];
}

QSize CBitmapBtn::sizeHint() const { return m_pictures[kNormal].size(); }

void CBitmapBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(rect(), Current());
}

void CBitmapBtn::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isDown()) return;
  QAbstractButton::mousePressEvent(event);
}

void CBitmapBtn::keyPressEvent(QKeyEvent* event) {
  // The key isn't handled here: the focus goes to the parent and the ignored event travels on to
  // it.
  if (parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
  event->ignore();
}

} // namespace app
