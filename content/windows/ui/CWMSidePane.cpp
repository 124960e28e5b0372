/*
 * Keeps a captioned pane stacked in a side bar and switches it between full height and caption
 * alone. The constructor adds the pane to the bar and the destructor takes it out. The button's
 * command arrives as a message in event(), which calls RollUp or Unroll; both resize the pane,
 * then have the bar lay out its panes. The resize leads to resizeEvent, which places content and
 * button and fires event 8.
 */
#include "content/windows/ui/CWMSidePane.h"

#include "content/windows/ui/CSideBar.h"
#include "content/windows/ui/WindowMessages.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QPainter>

namespace windows {

CWMSidePane::CWMSidePane(CSideBar* bar, WindowEvents* events, const CWMSkin* skin, const std::string& title,
                         int height)
    : QWidget(bar), m_events(events), m_skin(skin), m_title(title) {
  setWindowTitle(QString::fromStdString(title));
  m_content = new QWidget(this);
  m_content->setObjectName("CWMContentDialog");
  m_rollUp = new CWMImageButton(this, QRect(0, 0, 15, 15), kCommandMinimize, std::string(), nullptr);
  m_rollUp->SetTooltipText("Minimize");
  SkinUpdated();
  resize(bar->width(), height);
  bar->AddPane(this);
}

CWMSidePane::~CWMSidePane() {
  // When the bar's QWidget base deletes its children, the bar is no longer a CSideBar: the cast in
  // Bar() gives null and RemovePane is skipped.
  if (CSideBar* bar = Bar()) bar->RemovePane(this);
  if (onDestroyed) onDestroyed();
}

CSideBar* CWMSidePane::Bar() const { return dynamic_cast<CSideBar*>(parentWidget()); }

int CWMSidePane::Side() const {
  const CSideBar* bar = Bar();
  // A pane without a bar also counts as side 1.
  return bar && bar->Side() == 2 ? 3 : 1;
}

void CWMSidePane::SkinUpdated() {
  const CWMFrameElement* frame = m_skin->FindFrame("horizdockframe");
  m_metrics = frame ? frame->metrics : FrameMetrics{};
  m_painter.Set(frame ? frame->bkImage : nullptr, m_metrics);
  const CWMTextStyle* style = m_skin->FindTextStyle("toolframetext");
  m_textStyle = style ? *style : CWMTextStyle();
  m_rollUp->SetImages(m_skin->FindButton(m_rolledUp ? "floatreturn" : "floatmin"), 0xFFFFFF);
  update();
}

void CWMSidePane::SetTitle(const std::string& title) {
  m_title = title;
  setWindowTitle(QString::fromStdString(title));
  update();
}

void CWMSidePane::RollUp() {
  if (m_rolledUp) return;
  m_fullHeight = height();
  // Set before the resize, because resizeEvent reads it to hide the content.
  m_rolledUp = true;
  setProperty("rolledUp", true);
  m_rollUp->SetImages(m_skin->FindButton("floatreturn"), 0xFFFFFF);
  m_rollUp->SetTooltipText("Maximize");
  resize(width(), m_metrics[kTopBorderHeight]);
  if (CSideBar* bar = Bar()) bar->LayOutPanes();
}

void CWMSidePane::Unroll() {
  if (!m_rolledUp) return;
  m_rolledUp = false;
  setProperty("rolledUp", false);
  m_rollUp->SetImages(m_skin->FindButton("floatmin"), 0xFFFFFF);
  m_rollUp->SetTooltipText("Minimize");
  resize(width(), m_fullHeight);
  if (CSideBar* bar = Bar()) bar->LayOutPanes();
}

void CWMSidePane::SetClientHeight(int cy) {
  // resizeEvent subtracts the same two borders: with borders of 20 and 4, a cy of 100 gives a pane
  // height of 124 and a content height of 100.
  resize(width(), cy + m_metrics[kTopBorderHeight] + m_metrics[kBottomBorderHeight]);
  if (CSideBar* bar = Bar()) bar->LayOutPanes();
}

bool CWMSidePane::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    if (message->message == ZolmButtonMessage() && message->wParam == static_cast<WPARAM>(kCommandMinimize)) {
      if (m_rolledUp) Unroll();
      else RollUp();
    } else if (message->message == ZolmSkinUpdateMessage()) {
      SkinUpdated();
    }
    // Messages not handled above end here too and do not reach QWidget.
    return true;
  }
  return QWidget::event(event);
}

void CWMSidePane::resizeEvent(QResizeEvent*) {
  const FrameMetrics& m = m_metrics;
  // A rolled-up pane is as high as its top border, so the height left over would be minus the
  // bottom border; it is clamped to 0.
  m_content->setGeometry(m[kLeftBorderWidth], m[kTopBorderHeight],
                         width() - m[kLeftBorderWidth] - m[kRightBorderWidth],
                         std::max(height() - m[kTopBorderHeight] - m[kBottomBorderHeight], 0));
  m_content->setVisible(!m_rolledUp);
  const int right = width() - m[kRightBorderWidth];
  m_rollUp->move(right - m_rollUp->width(), 2);
  m_events->FireWindowEvent(8, eventParam);
}

void CWMSidePane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!m_painter.Paint(painter, 0, 0, width(), height(), m_rolledUp)) painter.fillRect(rect(), Qt::black);
  // The title is centred between four left border widths and the button, whose position comes from
  // resizeEvent.
  DrawSkinText(painter, m_title, 4 * m_metrics[kLeftBorderWidth], 0, m_rollUp->x(), m_metrics[kTopBorderHeight],
               m_textStyle.activeColor, m_textStyle.fontType, m_textStyle.fontSize, m_textStyle.fontAntiAlias != 0,
               true);
}

} // namespace windows
