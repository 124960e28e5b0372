/*
 * Stacks panes in a strip beside the inner frame and lets the user collapse it. Width, collapse
 * state and scroll bar visibility feed ReservedWidth, and the relayout callback makes the main
 * frame lay itself out again when they change. Resizing and scrolling both end in LayOutPanes,
 * which positions the panes from their current heights.
 */
#include "content/windows/ui/CSideBar.h"

#include "content/windows/layout/BarLayout.h"
#include "content/windows/layout/FrameLayout.h"
#include "content/windows/ui/WindowMessages.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QPainter>
#include <QWheelEvent>

namespace windows {

namespace {
// The strip on the side facing the inner frame that panes leave free; on the outer side they leave
// 1 pixel.
constexpr int kGutter = 8;
constexpr int kScrollWidth = 15;
}

CSideBar::CSideBar(QWidget* frame, int side, const CWMSkin* skin, std::function<void()> relayout)
    : QWidget(frame), m_side(side), m_skin(skin), m_relayout(std::move(relayout)) {
  setObjectName(side == 1 ? "Side Bar Left" : "Side Bar Right");
  m_scroll = new QScrollBar(Qt::Vertical, this);
  m_scroll->setObjectName("CSideBar.ScrollBar");
  m_scroll->hide();
  connect(m_scroll, &QScrollBar::valueChanged, this, [this] { LayOutPanes(); });
  m_toolTip = new CWMToolTip(this, "CSideBar.ToolTipCtrl");
  // The tab is a child of the main frame, not of the bar, so it can stay visible while the bar is
  // collapsed. Its clicks arrive in the bar's event().
  m_collapse = new CWMToggleButton(frame, this, side == 1 ? kCommandCollapseLeft : kCommandCollapseRight,
                                   side == 1 ? "Hide Navigator" : "Hide advanced controls",
                                   side == 1 ? "Show Navigator" : "Show advanced controls", m_toolTip);
  m_collapse->setObjectName("CSideBar.CollapseButton");
  m_collapse->hide();
  SkinUpdated();
  hide();
}

void CSideBar::SkinUpdated() {
  m_collapse->SetImages(m_skin->FindButton(m_side == 1 ? "hidesidebarleft" : "hidesidebarright"), 0xFFFFFF);
}

// The flag is set before the relayout, so that Shown() already gives the new value there. The tab
// comes last because its place follows from the bar's new geometry.
void CSideBar::SetShown(bool shown) {
  m_shown = shown;
  m_relayout();
  setVisible(shown);
  m_collapse->setVisible(shown);
  PlaceCollapseTab();
}

// Collapsing leaves m_width and m_restoreWidth alone, which is what Toggle relies on: after
// SetWidth(150), one Toggle makes Width() 0 and the next brings back 150.
void CSideBar::SetWidth(int width) {
  if (width == 0) {
    m_collapsed = true;
  } else {
    m_collapsed = false;
    m_width = width;
    m_restoreWidth = width;
  }
  m_collapse->SetToggled(m_collapsed);
  m_relayout();
  // Needed as well as the relayout, because resizeEvent runs only if the bar's size really
  // changed.
  LayOutPanes();
}

void CSideBar::Toggle() { SetWidth(m_collapsed ? m_restoreWidth : 0); }

int CSideBar::ReservedWidth() const {
  return SideBarReservedWidth(m_collapsed, m_width, m_scroll->isVisible(), kScrollWidth);
}

void CSideBar::AddPane(QWidget* pane) {
  pane->setParent(this);
  m_panes.push_back(pane);
  // Qt hides a widget when its parent changes, so it must be shown again.
  pane->show();
  LayOutPanes();
}

// Only takes the pane out of the stack; it is neither deleted nor given another parent.
void CSideBar::RemovePane(QWidget* pane) {
  std::erase(m_panes, pane);
  LayOutPanes();
}

void CSideBar::LayOutPanes() {
  int total = 0;
  std::vector<int> heights;
  std::vector<bool> rolled;
  for (QWidget* pane : m_panes) {
    heights.push_back(pane->height());
    rolled.push_back(pane->property("rolledUp").toBool());
    total += pane->height();
  }
  if (!m_fill) {
    const bool needed = total > height();
    // Showing or hiding the scroll bar changes the reserved width, so the main frame is laid out
    // first and this pass stops. The resize that follows calls this method again with the final
    // width.
    if (needed != m_scroll->isVisible()) {
      m_scroll->setVisible(needed);
      m_relayout();
      return;
    }
  }
  // A left bar 100 wide places panes from 1 to 92, or to 77 when the 15-pixel scroll bar is
  // visible; a right bar without one places them from 8 to 99.
  const int left = m_side == 1 ? 1 : kGutter;
  int right = width() - (m_side == 1 ? kGutter : 1);
  if (m_scroll->isVisible()) right = m_scroll->x();
  const auto places = PlacePanes(heights, rolled, m_scroll->isVisible() ? m_scroll->value() : 0, height(), m_fill);
  for (std::size_t i = 0; i < m_panes.size(); ++i)
    m_panes[i]->setGeometry(left, places[i].top, right - left, places[i].height);
  // If the range shrinks below the current value, Qt clamps the value and valueChanged lays the
  // panes out once more.
  m_scroll->setRange(0, SideBarScrollMax(total, height()));
  m_scroll->setPageStep(std::max(height(), 1));
  update();
}

void CSideBar::PlaceScrollBar() {
  const int right = m_side == 1 ? width() - kGutter : width() - 1;
  m_scroll->setGeometry(right - kScrollWidth, 0, kScrollWidth, height());
}

void CSideBar::PlaceCollapseTab() {
  // Width() is 0 exactly while the bar is collapsed or m_width is 0, so with a non-zero m_width
  // the offset is 8 in both states and the tab overlaps the bar's edge by 8 pixels.
  const int offset = (Width() != 0 ? 8 : 0) + (m_collapsed ? 8 : 0);
  const int y = geometry().center().y() - m_collapse->height() / 2;
  if (m_side == 1) m_collapse->move(geometry().right() + 1 - offset, y);
  else m_collapse->move(x() + offset - m_collapse->width(), y);
  m_collapse->raise();
}

bool CSideBar::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    // The button id is not looked at: a button message that reaches the bar toggles it.
    if (message->message == ZolmButtonMessage()) {
      Toggle();
      return true;
    }
  }
  return QWidget::event(event);
}

void CSideBar::resizeEvent(QResizeEvent*) {
  PlaceScrollBar();
  LayOutPanes();
}

void CSideBar::wheelEvent(QWheelEvent* event) {
  // One scroll unit per wheel event, whatever the size of the delta; valueChanged then moves the
  // panes.
  m_scroll->setValue(m_scroll->value() + (event->angleDelta().y() > 0 ? -1 : 1));
}

void CSideBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(240, 240, 240));
  const QRect inner = m_side == 1 ? QRect(0, 0, width() - kGutter, height()) : QRect(kGutter, 0, width() - kGutter, height());
  painter.fillRect(inner, QColor(231, 234, 241));
  if (!m_collapsed) {
    painter.setPen(QColor(194, 198, 210));
    // Starting at -1 puts the top line outside the widget, so no top border shows. The later
    // adjustment by -1 is there because drawRect paints one pixel beyond the rectangle's width and
    // height.
    const QRect frame = m_side == 1 ? inner.adjusted(0, -1, 0, 0) : inner.adjusted(-1, -1, 0, 0);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
  }
}

} // namespace windows
