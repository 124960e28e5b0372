/*
 * Draws a button from one picture per state and decides which input it takes. CurrentState picks
 * the state, PictureOf falls back to the normal picture, and paintEvent stretches the result over
 * the rectangle within the outline. The same outline serves hit testing through InsideOutline, so
 * what is seen and what can be pressed agree. The input mode chosen at construction decides
 * whether keys and disabled clicks follow QAbstractButton or plain QWidget rules.
 */
#include "widgets/PictureButton.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace widgets {

namespace {

bool IsPointerInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::ContextMenu:
    case QEvent::Wheel: return true;
    default: return false;
  }
}

} // namespace

PictureButton::PictureButton(QWidget* parent, ButtonInput input) : QAbstractButton(parent), m_input(input) {
  // This stops focus by tab and click only; an explicit setFocus still works, and LookButton's
  // press uses it.
  if (m_input == ButtonInput::Window) setFocusPolicy(Qt::NoFocus);
}

void PictureButton::SetStatePicture(int state, const QPixmap& picture) {
  if (state < 0 || state >= kMaxButtonStates) return;
  m_pictures[static_cast<std::size_t>(state)] = picture;
  update();
}

void PictureButton::ClearPictures() {
  for (QPixmap& picture : m_pictures) picture = QPixmap();
  update();
}

int PictureButton::CurrentState() const {
  if (!isEnabled()) return kPictureDisabled;
  if (isDown()) return kPictureDown;
  if (isChecked()) return kPictureChecked;
  return hasFocus() ? kPictureFocused : kPictureNormal;
}

const QPixmap& PictureButton::PictureOf(int state) const {
  // The range test must come first, as it guards the array index. Without a normal picture the
  // result is null and nothing is drawn.
  if (state < 0 || state >= kMaxButtonStates || m_pictures[static_cast<std::size_t>(state)].isNull())
    return m_pictures[kPictureNormal];
  return m_pictures[static_cast<std::size_t>(state)];
}

void PictureButton::SetOutline(QRegion outline) {
  m_outline = std::move(outline);
  // The flag, not the region, says that there is an outline: an empty region still counts as one,
  // and then no point is inside.
  m_hasOutline = true;
}

void PictureButton::ClearOutline() {
  m_outline = QRegion();
  m_hasOutline = false;
}

bool PictureButton::InsideOutline(QPoint at) const { return m_hasOutline ? m_outline.contains(at) : rect().contains(at); }

QSize PictureButton::sizeHint() const { return m_pictures[kPictureNormal].size(); }

void PictureButton::ClipToOutline(QPainter& painter) const {
  if (m_hasOutline) painter.setClipRegion(m_outline);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  ClipToOutline(painter);
  painter.drawPixmap(rect(), PictureOf(CurrentState()));
}

void PictureButton::PostMouseEvent(QWidget& target, QPointF at, const QMouseEvent& event) {
  // The event is copied because the original lives only as long as its handler; the queue owns the
  // copy and deletes it after delivery.
  QCoreApplication::postEvent(&target, new QMouseEvent(event.type(), at, event.globalPosition(), event.button(),
                                                       event.buttons(), event.modifiers()));
}

bool PictureButton::event(QEvent* event) {
  // A plain window's disabled clicks go on to its parent; a push button swallows them.
  if (m_input == ButtonInput::Window && !isEnabled() && IsPointerInput(event->type())) return QWidget::event(event);
  return QAbstractButton::event(event);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
  if (m_input == ButtonInput::PushButton) return QAbstractButton::keyPressEvent(event);
  // QWidget ignores the key, which lets it travel on to the parent; QAbstractButton would press
  // the button on the space bar.
  QWidget::keyPressEvent(event);
}

void PictureButton::keyReleaseEvent(QKeyEvent* event) {
  if (m_input == ButtonInput::PushButton) return QAbstractButton::keyReleaseEvent(event);
  QWidget::keyReleaseEvent(event);
}

} // namespace widgets
