/*
 * Turns mouse, wheel and key input into a value within a range and paints the knob at the matching
 * position. Mouse input runs through MoveKnobBy, the wheel and Ctrl with an arrow key through
 * StepBy; both call SetValue and then NotifyChange, which calls the value hook. SetImages has to
 * run before SetRange, since the table's size depends on the knob's width, and SetValue fails
 * until SetRange has built the table. m_knobX follows the drag, while m_shownPosition is where the
 * knob is painted.
 */
#include "plugins/mixer/ui/controls/Slider.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/controls/KeyCodes.h"

#include <QKeyEvent>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

namespace mixerui {

namespace {

// The knob's magenta surround is left out.
const pictures::COLORALPHA kMagentaKey{RGB(255, 0, 255), 0.0f};

int ArrowBit(UINT key) {
  switch (key) {
    case kVkLeft: return 1;
    case kVkUp: return 2;
    case kVkRight: return 4;
    case kVkDown: return 8;
    default: return 0;
  }
}

} // namespace

Slider::Slider() { setAttribute(Qt::WA_OpaquePaintEvent); }

BOOL Slider::Create(int left, int top, int right, int bottom, UINT id, QWidget* parent, const char* text) {
  if (!parent) return FALSE;
  m_id = id;
  setParent(parent);
  setGeometry(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
  setWindowTitle(QString::fromUtf8(text ? text : "Slider"));
  setFocusPolicy(Qt::StrongFocus);
  show();
  return TRUE;
}

BOOL Slider::SetImages(BOOL, UINT knobId, UINT overlayId, UINT backgroundId, ClickHook valueHook) {
  if (!valueHook) return FALSE;
  m_knob.Release();
  m_overlay.Release();
  m_background = QImage();
  pictures::CPngImage background;
  if (!LoadMixerPicture(background, backgroundId) || !LoadMixerPicture(m_knob, knobId) ||
      !LoadMixerPicture(m_overlay, overlayId)) {
    m_knob.Release();
    m_overlay.Release();
    return FALSE;
  }
  // A range starts at 0 or above, so -1 equals no valid value and the next SetValue places the
  // knob instead of returning early.
  m_knobX = m_value = -1;
  m_knobWidth = m_knob.GetWidth();
  m_knobHeight = m_knob.GetHeight() / 2;
  // The picture holds two frames, so a quarter of its height is half a knob: a 30 pixel high fader
  // and a 40 pixel picture give 15 - 10 = 5.
  m_knobY = height() / 2 - m_knob.GetHeight() / 4;
  m_background = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  m_background.fill(Qt::white);
  QPainter painter(&m_background);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  background.Draw(&dc, 0, 0, width(), height(), x(), y(), width(), height());
  m_valueHook = std::move(valueHook);
  return TRUE;
}

BOOL Slider::SetRange(int minimum, int maximum, int centre) {
  if (minimum < 0 || minimum >= maximum || centre < minimum || centre > maximum) return FALSE;
  m_minimum = minimum;
  m_maximum = maximum;
  if (m_positions) return FALSE;
  // A 120 pixel wide fader with a 20 pixel knob has a travel of 100 and so 101 positions.
  m_positions = SliderPositions::Build(minimum, maximum, centre, Travel() + 1);
  return m_positions ? TRUE : FALSE;
}

BOOL Slider::SetLimits(int low, int high) {
  if (low < 0 || low >= high || low < m_minimum || high > m_maximum) return FALSE;
  m_low = low;
  m_high = high;
  return m_positions ? TRUE : FALSE;
}

BOOL Slider::GetLimits(int* low, int* high) const {
  if (low) *low = m_low;
  if (high) *high = m_high;
  return TRUE;
}

// A limit of -1 is unset and does not restrict the value.
int Slider::LimitValue(int value) const {
  if (m_high != -1 && value > m_high) value = m_high;
  if (m_low != -1 && value < m_low) value = m_low;
  return value;
}

BOOL Slider::SetValue(int value, BOOL redraw) {
  // Limits are applied before the range is checked: with range 0..100 and limits 10..90, 150 lands
  // on 90 and succeeds; without limits it fails.
  const bool placed = PositionForValue(LimitValue(value));
  UpdateKnobRegion();
  if (placed && redraw) Draw();
  return placed ? TRUE : FALSE;
}

bool Slider::PositionForValue(int value) {
  if (value < m_minimum || value > m_maximum || !m_positions) return false;
  value = LimitValue(value);
  // An unchanged value leaves m_knobX alone, so a drag across several positions of one value keeps
  // its progress.
  if (value == m_value) return true;
  const int position = Travel() >= 1 ? m_positions->PositionFor(value) : -1;
  m_knobX = m_shownPosition = position;
  m_value = value;
  return true;
}

void Slider::MoveKnobBy(int delta) {
  if (!m_positions) return;
  const int old = m_value;
  // m_knobX keeps the moved position even when the value stays the same, so small moves add up
  // until the next value is reached. SetValue then snaps it to that value's own position.
  m_knobX = std::clamp(m_knobX + delta, 0, std::max(0, Travel()));
  const int value = LimitValue(m_positions->ValueAfterMove(old, m_knobX));
  if (value != old) {
    SetValue(value, TRUE);
    NotifyChange(old);
  }
}

void Slider::StepBy(int delta) {
  const int old = m_value;
  SetValue(m_value + delta, TRUE);
  NotifyChange(old);
}

void Slider::NotifyChange(int old) {
  // A step past the end of the range or limits leaves m_value as it was, so nothing is reported.
  if (m_valueHook && m_value != old) m_valueHook(m_id, m_value, 0);
}

QRect Slider::KnobRect() const { return QRect(m_shownPosition, m_knobY, m_knobWidth, m_knobHeight); }

void Slider::UpdateKnobRegion() {
  const QRect knob = KnobRect();
  if (knob.isEmpty() || m_shownPosition < 0) return;
  // The mask follows the knob, and the parent repaints the area that the knob has just uncovered.
  setMask(QRegion(knob));
  if (parentWidget()) parentWidget()->update(geometry());
}

BOOL Slider::SetKeyHook(KeyHook hook) {
  m_keyHook = std::move(hook);
  return TRUE;
}

BOOL Slider::SetFocusHook(FocusHook hook) {
  m_focusHook = std::move(hook);
  return TRUE;
}

void Slider::Draw() {
  if (isVisible() && m_positions) repaint();
}

BOOL Slider::Destroy() {
  m_knob.Release();
  m_overlay.Release();
  m_background = QImage();
  m_positions.reset();
  hide();
  return TRUE;
}

void Slider::paintEvent(QPaintEvent*) {
  if (!m_positions || m_background.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_background);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  const int frameTop = m_focused ? m_knobHeight : 0;
  m_knob.Draw(&dc, m_shownPosition, m_knobY, m_knobWidth, m_knobHeight, 0, frameTop, m_knobWidth, m_knobHeight, 1.0f,
              &kMagentaKey, 1);
  m_overlay.Draw(&dc, m_shownPosition, m_knobY, m_knobWidth, m_knobHeight, 0, frameTop, m_knobWidth, m_knobHeight,
                 0.5f, &kMagentaKey, 1);
}

void Slider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  // While an arrow key is held, a press takes the focus but starts no drag.
  if (ArrowHeld()) return;
  m_dragging = true;
  m_anchor = event->globalPosition().toPoint();
  // Brings the knob's middle under the pointer: pointer at 60, knob at 20 and width 21 give 60 -
  // 20 - 11 = 29, so the knob goes to 49.
  MoveKnobBy(event->position().toPoint().x() - m_knobX - (m_knobWidth + 1) / 2);
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging) return;
  const QPoint global = event->globalPosition().toPoint();
  const int d = global.x() - m_anchor.x();
  if (d == 0) return;
  const int before = m_knobX;
  MoveKnobBy(d);
  // The anchor advances by what the knob really moved. If the pointer goes 10 pixels but the knob
  // stops after 2, the other 8 stay owed and the pointer must come back over them first.
  if (m_knobX != before) m_anchor = QPoint(m_anchor.x() + (m_knobX - before), global.y());
}

void Slider::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }

void Slider::wheelEvent(QWheelEvent* event) {
  if (ArrowHeld() || m_dragging || !m_focused) return event->ignore();
  StepBy(event->angleDelta().y() >= 0 ? 1 : -1);
  event->accept();
}

void Slider::keyPressEvent(QKeyEvent* event) {
  const UINT key = VirtualKey(*event);
  m_arrowsHeld |= ArrowBit(key);
  if (event->modifiers().testFlag(Qt::ControlModifier) && !m_dragging) {
    if (key == kVkLeft || key == kVkDown) StepBy(-1);
    if (key == kVkRight || key == kVkUp) StepBy(1);
  }
  if (m_keyHook) m_keyHook(kWmKeyDown, m_id, key, 1, KeyFlags(*event));
}

void Slider::keyReleaseEvent(QKeyEvent* event) {
  const UINT key = VirtualKey(*event);
  // An auto-repeated release comes while the key is still down, so the bit stays set.
  if (!event->isAutoRepeat()) m_arrowsHeld &= ~ArrowBit(key);
  if (m_keyHook) m_keyHook(kWmKeyUp, m_id, key, 1, KeyFlags(*event));
}

void Slider::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  m_focused = true;
  Draw();
  if (m_focusHook) m_focusHook(this);
}

void Slider::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  m_focused = false;
  m_dragging = false;
  // The release of a held key may go to another widget; a bit left set would keep blocking the
  // mouse and the wheel.
  m_arrowsHeld = 0;
  Draw();
}

} // namespace mixerui
