#include "content/windows/ui/CWMButton.h"

#include "content/windows/ui/SkinPainting.h"
#include "content/windows/ui/WindowMessages.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QMouseEvent>
#include <QPainter>

namespace windows {

CWMButton::CWMButton(QWidget* parent, const QRect& rect, int id, const std::string& text,
                     const CWMTextStyle* style)
    : QWidget(parent), m_text(text), m_id(id), m_toolTip(new CWMToolTip(this, "CWMButton.ToolTipCtrl")) {
  if (style) m_style = *style;
  setGeometry(rect);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  show();
}

void CWMButton::SetState(int state) {
  m_state = state;
  if (state != 1) m_hover = false;
  update();
}

void CWMButton::SetTooltipText(const std::string& text) {
  m_tooltipText = text;
  if (text.empty()) ToolTip()->Activate(false);
  else ToolTip()->AddTool(this, text);
}

void CWMButton::RelayToToolTip(const QMouseEvent& event) {
  if (!m_tooltipText.empty()) ToolTip()->RelayEvent(this, m_id, event);
}

void CWMButton::PopToolTip() {
  if (!m_tooltipText.empty()) ToolTip()->Pop();
}

void CWMButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawPicture(painter);
  DrawText(painter);
}

void CWMButton::mousePressEvent(QMouseEvent* event) {
  RelayToToolTip(*event);
  if (event->button() != Qt::LeftButton) return;
  m_pressed = true;
  update();
  if (m_sendOnPress) SendClick();
}

void CWMButton::mouseMoveEvent(QMouseEvent* event) {
  RelayToToolTip(*event);
  // Qt keeps the mouse grabbed by the pressed button, as a capture would.
  const bool inside = rect().contains(event->position().toPoint());
  if (event->buttons() & Qt::LeftButton) {
    if (m_pressed != inside) {
      m_pressed = inside;
      update();
    }
  }
  if (m_state == 1 && inside && !m_hover) {
    m_hover = true;
    update();
  }
}

void CWMButton::mouseReleaseEvent(QMouseEvent* event) {
  RelayToToolTip(*event);
  if (event->button() != Qt::LeftButton) return;
  if (!m_pressed) return;
  m_pressed = false;
  update();
  if (!m_sendOnPress) SendClick();
}

void CWMButton::enterEvent(QEnterEvent*) {
  if (m_state != 1) return;
  m_hover = true;
  update();
}

void CWMButton::leaveEvent(QEvent*) {
  m_hover = false;
  PopToolTip();
  update();
}

void CWMButton::showEvent(QShowEvent*) { PopToolTip(); }

void CWMButton::hideEvent(QHideEvent*) { PopToolTip(); }

void CWMButton::SendClick() {
  if (m_state != 1) return;
  if (QWidget* target = ClickTarget())
    qtwindow::SendToWidget(target, ZolmButtonMessage(), static_cast<WPARAM>(m_id), 0);
}

void CWMImageButton::SetImages(ImageRef up, ImageRef down, ImageRef over, COLORREF key) {
  m_up = std::move(up);
  m_down = std::move(down);
  m_over = std::move(over);
  if (m_up) {
    resize(m_up->Width(), m_up->Height());
    setMask(CreateRegionFromImage(m_up.get(), key, 0x101010));
  }
  update();
}

void CWMImageButton::SetImages(const CWMButtonElement* element, COLORREF key) {
  if (element) SetImages(element->upImage, element->downImage, element->overImage, key);
  else SetImages(nullptr, nullptr, nullptr, key);
}

const CWMImage* CWMImageButton::StateImage() const {
  if (Pressed() && State() != 2) return m_down.get();
  if (Hovered()) return m_over.get();
  return m_up.get();
}

void CWMImageButton::DrawPicture(QPainter& painter) {
  if (const CWMImage* image = StateImage()) painter.drawImage(QPoint(0, 0), ToQImage(*image));
}

CWMMenuButton::CWMMenuButton(QWidget* parent, const QRect& rect, int id, const std::string& text,
                             const CWMTextStyle* style)
    : CWMImageButton(parent, rect, id, text, style) {
  SetSendOnPress(true);
}

void CWMMenuButton::DrawText(QPainter& painter) {
  const DWORD colour = State() == 2 ? m_style.inactiveColor : m_style.activeColor;
  DrawSkinText(painter, m_text, 0, 0, width(), height(), colour, m_style.fontType, m_style.fontSize,
               m_style.fontAntiAlias != 0, true);
}

CWMTabButton::CWMTabButton(QWidget* parent, const QRect& rect, int id, const std::string& text,
                           const CWMTextStyle* style, bool rightAligned)
    : CWMImageButton(parent, rect, id, text, style), m_rightAligned(rightAligned) {
  setCursor(Qt::PointingHandCursor);
}

const CWMImage* CWMTabButton::StateImage() const {
  if (Pressed() || State() == 2) return m_down.get();
  if (Hovered()) return m_over.get();
  return m_up.get();
}

void CWMTabButton::DrawText(QPainter& painter) {
  DrawSkinText(painter, m_text, 0, 0, width(), height(), m_style.activeColor, m_style.fontType,
               m_style.fontSize, m_style.fontAntiAlias != 0, true);
}

CWMToggleButton::CWMToggleButton(QWidget* parent, QWidget* target, int id, std::string offTip, std::string onTip,
                                 CWMToolTip* toolTip)
    : CWMImageButton(parent, QRect(0, 0, 1, 1), id, std::string(), nullptr),
      m_target(target),
      m_outsideToolTip(toolTip),
      m_offTip(std::move(offTip)),
      m_onTip(std::move(onTip)) {
  SetTooltipText(m_offTip);
}

void CWMToggleButton::SetToggled(bool toggled) {
  m_toggled = toggled;
  SetTooltipText(toggled ? m_onTip : m_offTip);
  update();
}

const CWMImage* CWMToggleButton::StateImage() const { return m_toggled ? m_over.get() : m_up.get(); }

} // namespace windows
