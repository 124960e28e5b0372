/*
 * Turns a value into a lit length in pixels and paints the bar from the two halves of one picture.
 * SetImage fixes the frame size and direction, SetRange the limits, and SetValue clamps, converts
 * and repaints. The paint uses only the stored extent, which SetImage and SetRange leave alone, so
 * both belong before the first SetValue.
 */
#include "plugins/mixer/ui/controls/CLevelMeter.h"

#include "plugins/mixer/ui/MixerResources.h"

#include <QPainter>

#include <algorithm>

namespace mixerui {

int MeterExtent(int value, int minimum, int maximum, int length) {
  // Dividing as double keeps the fraction: 64 in 0..127 on 100 pixels gives 50.39, cut to 50,
  // where integer division would give 0.
  return static_cast<int>(static_cast<double>(value) / (maximum - minimum) * length);
}

CLevelMeter::CLevelMeter() { setAttribute(Qt::WA_OpaquePaintEvent); }

BOOL CLevelMeter::Create(int x, int y, UINT, QWidget* parent, const char* text) {
  if (!parent || parentWidget()) return FALSE;
  setParent(parent);
  move(x, y);
  setWindowTitle(QString::fromUtf8(text ? text : "CLevelMeter"));
  show();
  return TRUE;
}

BOOL CLevelMeter::SetImage(UINT pictureId, int direction) {
  if (!LoadMixerPicture(m_picture, pictureId)) return FALSE;
  m_width = m_picture.GetWidth();
  m_frameHeight = m_picture.GetHeight() / 2;
  m_direction = direction;
  resize(m_width, m_frameHeight);
  return TRUE;
}

BOOL CLevelMeter::SetRange(int minimum, int maximum) {
  // Equal limits would make MeterExtent divide by zero.
  if (minimum >= maximum) return FALSE;
  m_minimum = minimum;
  m_maximum = maximum;
  return TRUE;
}

BOOL CLevelMeter::SetValue(int value, BOOL redraw) {
  value = std::max(std::min(value, m_maximum), m_minimum);
  if (value == m_value) return TRUE;
  m_value = value;
  const int extent = ValueToExtent(value);
  // Neighbouring values can share a length: in 0..127 on 40 pixels, 64 and 65 both give 20, so
  // nothing is repainted.
  if (extent != m_extent) {
    m_extent = extent;
    if (redraw) Draw();
  }
  return TRUE;
}

// Clamped again because SetRange may have narrowed the range after the value was stored.
int CLevelMeter::GetValue() const { return std::max(std::min(m_value, m_maximum), m_minimum); }

int CLevelMeter::ValueToExtent(int value) const {
  switch (m_direction) {
    case kMeterUp:
    case kMeterDown: return MeterExtent(value, m_minimum, m_maximum, m_frameHeight);
    case kMeterRight:
    case kMeterLeft: return MeterExtent(value, m_minimum, m_maximum, m_width);
    default: return 0;
  }
}

void CLevelMeter::Draw() {
  if (isVisible()) repaint();
}

BOOL CLevelMeter::Destroy() {
  m_picture.Release();
  hide();
  return TRUE;
}

void CLevelMeter::paintEvent(QPaintEvent*) {
  if (m_picture.GetWidth() == 0) return;
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  const int e = m_extent, w = m_width, h = m_frameHeight;
  // Each part: destination and source rectangles; the unlit frame sits below the lit one.
  const auto part = [&](int x, int y, int pw, int ph, int sx, int sy) {
    if (pw > 0 && ph > 0) m_picture.Draw(&dc, x, y, pw, ph, sx, sy, pw, ph);
  };
  switch (m_direction) {
    case kMeterUp:
      part(0, 0, w, h - e, 0, h);
      part(0, h - e, w, e, 0, 0);
      break;
    case kMeterDown:
      part(0, e, w, h - e, 0, h + e);
      part(0, 0, w, e, 0, h - e);
      break;
    // With w 40 and e 10, the unlit columns 10..39 come from the lower half (source y = h) and the
    // lit columns 0..9 from the upper.
    case kMeterRight:
      part(e, 0, w - e, h, e, h);
      part(0, 0, e, h, 0, 0);
      break;
    case kMeterLeft:
      part(0, 0, w - e, h, 0, h);
      part(w - e, 0, e, h, w - e, 0);
      break;
    default: break;
  }
}

} // namespace mixerui
