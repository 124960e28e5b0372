#include "plugins/lesson/ui/CRgnBtn.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace lesson {

int StateRows(UINT stateMask, int height, int rows[6]) {
  const std::optional<widgets::StripRows> strip = widgets::LayoutStrip(stateMask, 0x80, 6, height);
  if (!strip) return 0;
  for (int state = 0; state < 6; ++state) {
    const int offset = strip->offsets[state];
    rows[state] = offset >= 0 ? offset : (state == 0 ? 0 : rows[state - 1]);
  }
  return strip->rowHeight;
}

BOOL CRgnBtn::Create(QWidget* parent, const char* windowName) {
  if (!parent) return FALSE;
  m_owner = parent;
  setParent(parent);
  setObjectName(windowName ? windowName : "CRgnBtn");
  m_bounds = QRect(0, 0, 1, 1);
  setGeometry(m_bounds);
  setCursor(Qt::ArrowCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();
  return TRUE;
}

BOOL CRgnBtn::SetShape(int x, int y, Callback callback, const POINT* points, int pointCount,
                       int shapeKind, UINT commandId, UINT pictureId, UINT stateMask, int isPng,
                       const char* module) {
  ClearOutline();
  m_picture.Release();
  if (isPng != 0 && isPng != 1) return FALSE;
  const char* type = isPng ? pictures::kPngResourceType : pictures::BitmapResourceType();
  if (!m_picture.LoadFromResource(module ? module : kLessonModule, pictureId, type)) return FALSE;
  m_callback = std::move(callback);
  int rows[6];
  const int rowHeight = StateRows(stateMask, m_picture.GetHeight(), rows);
  if (rowHeight == 0) return FALSE;
  for (int state = 0; state < 6; ++state) m_rows[state] = QPoint(0, rows[state]);

  QRect extent(0, 0, m_picture.GetWidth(), rowHeight);
  if (pointCount != 0 && points) {
    std::optional<QRegion> outline = widgets::OutlineRegion(points, pointCount, shapeKind);
    if (!outline) return FALSE;
    SetOutline(std::move(*outline));
    extent = widgets::OutlineExtent(points, pointCount, shapeKind);
  }
  m_command = commandId;
  m_bounds = extent.translated(x, y);
  setGeometry(m_bounds);
  raise();
  hide();
  return TRUE;
}

void CRgnBtn::SetToolTip(const char* text) { setToolTip(text ? QString::fromUtf8(text) : QString()); }
void CRgnBtn::UpdateToolTip(const char* text) { SetToolTip(text); }
void CRgnBtn::RemoveToolTip() { setToolTip(QString()); }

BOOL CRgnBtn::ShowButton() {
  show();
  return TRUE;
}

BOOL CRgnBtn::HideButton() {
  hide();
  return TRUE;
}

void CRgnBtn::Disable() {
  if (m_disabled) return;
  m_disabled = true;
  update();
}

void CRgnBtn::Enable() {
  if (!m_disabled) return;
  m_disabled = false;
  update();
}

void CRgnBtn::OnPress(Qt::KeyboardModifiers, QPoint) {
  if (!m_disabled) update();
}

void CRgnBtn::OnRelease(Qt::KeyboardModifiers, QPoint) {
  if (!m_disabled) update();
}

void CRgnBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  ClipToOutline(painter);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  const QPoint row = m_rows[CurrentState()];
  m_picture.Draw(&dc, 0, 0, m_bounds.width(), m_bounds.height(), row.x(), row.y(), m_bounds.width(),
                 m_bounds.height());
}

bool CRgnBtn::HitTest(QPoint at) const {
  if (!InsideOutline(at)) return false;
  const QWidget* parent = parentWidget();
  if (!parent) return true;
  const QWidget* under = parent->childAt(mapToParent(at));
  while (under && under->parentWidget() != parent) under = under->parentWidget();
  return !under || under == this || under->parentWidget() == parent;
}

void CRgnBtn::Forward(QMouseEvent* event) const {
  QWidget* parent = parentWidget();
  QWidget* target = nullptr;
  if (parent) {
    const QPoint inParent = mapToParent(event->position().toPoint());
    const QObjectList& siblings = parent->children();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    // Children are kept bottom to top: the windows below this one come before it.
    for (auto it = self; it != siblings.begin();) {
      --it;
      auto* sibling = qobject_cast<QWidget*>(*it);
      if (sibling && sibling->isVisible() && sibling->geometry().contains(inParent)) {
        target = sibling;
        break;
      }
    }
  }
  if (!target) target = m_owner;
  if (!target) return;
  PostMouseEvent(*target, target->mapFromGlobal(event->globalPosition()), *event);
}

void CRgnBtn::Click() const {
  if (m_owner && m_callback) m_callback(m_command);
}

void CRgnBtn::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (!HitTest(at)) {
    Forward(event);
    return;
  }
  if (m_disabled) return;
  StartTracking();
  OnPress(event->modifiers(), at);
}

void CRgnBtn::StartTracking() { m_captured = true; }

void CRgnBtn::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (!m_disabled && m_captured) {
    OnRelease(event->modifiers(), event->position().toPoint());
    m_captured = false;
  }
}

int CRgnClickButton::CurrentState() const {
  if (m_disabled) return kLookDisabled;
  return m_pressed ? kLookPressed : kLookNormal;
}

void CRgnClickButton::StartTracking() {
  m_tracking = true;
  m_pressed = true;
  setFocus(Qt::MouseFocusReason);
}

void CRgnClickButton::mouseMoveEvent(QMouseEvent* event) {
  const bool held = event->buttons() & Qt::LeftButton;
  if (held && !m_tracking) return;
  const QPoint at = event->position().toPoint();
  if (!HitTest(at)) {
    if (held && m_tracking && m_pressed) {
      m_pressed = false;
      OnRelease(event->modifiers(), at);
    }
  } else if (!m_disabled && held && m_tracking && !m_pressed) {
    m_pressed = true;
    OnPress(event->modifiers(), at);
  }
}

void CRgnClickButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  if (!HitTest(at)) {
    if (m_pressed) {
      m_pressed = false;
      OnRelease(event->modifiers(), at);
    }
    if (m_tracking) m_tracking = false;  // the capture ends with the release: no click
    else Forward(event);
    return;
  }
  if (m_disabled) return;
  if (m_pressed) {
    m_pressed = false;
    OnReleasedInside();
    OnRelease(event->modifiers(), at);
  }
  if (!m_tracking) {
    Forward(event);
    return;
  }
  m_tracking = false;
  Click();
}

void CRgnClickButton::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (m_pressed) {
    m_pressed = false;
    OnRelease(Qt::NoModifier, QPoint());
  }
  m_tracking = false;
}

void CRgnPushButton::SetChecked(bool checked) {
  m_checked = checked;
  update();
}

int CRgnPushButton::CurrentState() const {
  if (m_disabled) return m_checked ? kLookDisabledChecked : kLookDisabled;
  if (m_checked) return m_pressed ? kLookCheckedPressed : kLookChecked;
  return m_pressed ? kLookPressed : kLookNormal;
}

} // namespace lesson
