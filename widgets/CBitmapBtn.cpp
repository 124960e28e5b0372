#include "widgets/CBitmapBtn.h"

#include "widgets/ButtonPictures.h"
#include "widgets/ProgramPictures.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace widgets {

namespace {

/// A copy of exactly the picture's pixels, through the fitting routine.
QPixmap CopyOf(const QPixmap& picture) { return FitPicture(picture, picture.size(), true); }

} // namespace

CBitmapBtn::CBitmapBtn(QWidget* parent) : QAbstractButton(parent) {}

QPixmap CBitmapBtn::LoadPicture(std::uint16_t id) const {
  const QPixmap loaded = BitmapResource(id);
  if (loaded.isNull()) return {};
  return CopyOf(QPixmap::fromImage(MapTo3DColours(loaded.toImage(), palette())));
}

BOOL CBitmapBtn::LoadBitmaps(std::uint16_t normal, std::uint16_t selected, std::uint16_t focused,
                             std::uint16_t disabled) {
  for (QPixmap& picture : m_pictures) picture = QPixmap();
  m_pictures[kNormal] = LoadPicture(normal);
  if (m_pictures[kNormal].isNull()) return FALSE;
  BOOL all = TRUE;
  const std::uint16_t ids[] = {normal, selected, focused, disabled};
  for (int state = kSelected; state < kStates; ++state) {
    if (ids[state] == 0) continue;
    m_pictures[state] = LoadPicture(ids[state]);
    if (m_pictures[state].isNull()) all = FALSE;
  }
  update();
  return all;
}

BOOL CBitmapBtn::SetBitmaps(const QPixmap& normal, const QPixmap& selected, const QPixmap& focused,
                            const QPixmap& disabled) {
  if (normal.isNull()) return FALSE;
  // Copies, so the caller may let its pictures go.
  m_pictures[kNormal] = CopyOf(normal);
  m_pictures[kSelected] = CopyOf(selected);
  m_pictures[kFocused] = CopyOf(focused);
  m_pictures[kDisabled] = CopyOf(disabled);
  update();
  return TRUE;
}

const QPixmap& CBitmapBtn::Current() const {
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
  if (parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
  event->ignore();
}

} // namespace widgets
