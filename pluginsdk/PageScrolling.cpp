// CBasePropPage: scroll sizes, modes, bars, scroll codes and the wheel.
#include "pluginsdk/CBasePropPage.h"

#include "pluginsdk/CBaseView.h"
#include "pluginsdk/ScrollRules.h"
#include "pluginsdk/internal/PageFrame.h"

#include <QScrollBar>

#include <algorithm>

namespace pluginsdk {

namespace {

// The page scrolls only while neither direction is off or disabled, so with both off, setting one
// bar's mode is not enough. kModeNever counts as enabled; it keeps that bar hidden and its origin
// at 0.
constexpr int kModeOff = 0;
constexpr int kModeAlways = 2;
constexpr int kModeNever = 3;
constexpr int kModeDisabled = 4;

} // namespace

bool CBasePropPage::IsScrollingEnabled() const {
  return m_verticalMode != kModeOff && m_horizontalMode != kModeOff &&
         m_verticalMode != kModeDisabled && m_horizontalMode != kModeDisabled;
}

QSize CBasePropPage::FrameSize() const { return m_widget ? m_widget->size() : QSize(); }

int CBasePropPage::BarPosition(int bar) const {
  const QScrollBar* scrollBar = GetScrollBar(bar);
  return scrollBar ? scrollBar->value() : 0;
}

int CBasePropPage::BarPage(int bar) const {
  const QScrollBar* scrollBar = GetScrollBar(bar);
  return scrollBar ? scrollBar->pageStep() : 0;
}

void CBasePropPage::SetBarPosition(int bar, int position) {
  if (QScrollBar* scrollBar = GetScrollBar(bar)) {
    // With signals blocked, valueChanged does not reach SyncScrollPos, so both bars can be set
    // before the view moves once. Qt clamps the value to the bar's range.
    const QSignalBlocker quiet(scrollBar);
    scrollBar->setValue(position);
  }
}

void CBasePropPage::SetScrollSizes(int totalWidth, int totalHeight, int viewWidth,
                                   int viewHeight, bool reset) {
  m_total = SIZE{totalWidth, totalHeight};
  m_view = SIZE{viewWidth, viewHeight};
  // Without `reset` the old origin is kept, and UpdateScrollBars cuts it back where the new sizes
  // allow less: with origin -80, total 250 and 200 visible, the range becomes 0 to 50 and the
  // origin ends at -50.
  if (reset) m_origin = POINT{0, 0};
  if (QScrollBar* vertical = GetScrollBar(SB_VERT)) {
    const QSignalBlocker quiet(vertical);
    vertical->setRange(0, std::max(0, totalHeight));
  }
  if (QScrollBar* horizontal = GetScrollBar(SB_HORZ)) {
    const QSignalBlocker quiet(horizontal);
    horizontal->setRange(0, std::max(0, totalWidth));
  }
  SetBarPosition(SB_VERT, -m_origin.y);
  SetBarPosition(SB_HORZ, -m_origin.x);
  UpdateScrollBars();
}

// Decides which bars show, sizes them and moves the view to match. In a 300 x 200 frame with bars
// 16 thick and totals of 290 x 250, the height calls for the vertical bar, which leaves a width of
// 284; that is below 290, so the horizontal bar shows too and the height drops to 184. The ranges
// then end at 6 and 66.
void CBasePropPage::UpdateScrollBars() {
  if (!m_widget) return;
  auto* frame = static_cast<internal::PageFrame*>(m_widget.data());
  const int extent = frame->BarExtent();
  // The frame's size is the client area with the room of both bars.
  int width = frame->width();
  int height = frame->height();
  bool vertical = (height < m_total.cy || m_verticalMode == kModeAlways) &&
                  m_verticalMode != kModeNever;
  bool horizontal = (width < m_total.cx || m_horizontalMode == kModeAlways) &&
                    m_horizontalMode != kModeNever;
  // Each bar takes room from the other's direction, which may make the other needed.
  if (horizontal && !vertical) {
    height -= extent;
    if (height < m_total.cy && m_verticalMode != kModeNever) {
      vertical = true;
      width -= extent;
    }
  } else if (horizontal && vertical) {
    width -= extent;
    height -= extent;
  } else if (vertical) {
    width -= extent;
    if (width < m_total.cx && m_horizontalMode != kModeNever) {
      horizontal = true;
      height -= extent;
    }
  }
  auto configure = [](QScrollBar* bar, int total, int visible) {
    const QSignalBlocker quiet(bar);
    // A range of 0..total with a page of visible + 1 ends at total - visible.
    bar->setRange(0, std::max(0, total - visible));
    bar->setPageStep(std::max(0, visible + 1));
    bar->setEnabled(total > visible);
  };
  if (vertical) configure(frame->Bar(SB_VERT), m_total.cy, height);
  if (horizontal) configure(frame->Bar(SB_HORZ), m_total.cx, width);
  PlaceBars(horizontal, vertical);
  // The origin is read back from the bars because setRange may have lowered their values. A hidden
  // bar's direction goes to 0, and the two calls below bring its stored value to 0 as well.
  m_origin.x = horizontal ? -BarPosition(SB_HORZ) : 0;
  m_origin.y = vertical ? -BarPosition(SB_VERT) : 0;
  SetBarPosition(SB_HORZ, -m_origin.x);
  SetBarPosition(SB_VERT, -m_origin.y);
  MoveView(m_origin.x, m_origin.y, m_view.cx, m_view.cy);
}

// Needs an existing frame; both callers test m_widget first. When both bars show, each is
// shortened by the other's thickness, which leaves the corner free.
void CBasePropPage::PlaceBars(bool horizontal, bool vertical) {
  auto* frame = static_cast<internal::PageFrame*>(m_widget.data());
  const int extent = frame->BarExtent();
  const int width = frame->width();
  const int height = frame->height();
  QScrollBar* h = frame->Bar(SB_HORZ);
  QScrollBar* v = frame->Bar(SB_VERT);
  v->setGeometry(width - extent, 0, extent, height - (horizontal ? extent : 0));
  h->setGeometry(0, height - extent, width - (vertical ? extent : 0), extent);
  v->setVisible(vertical);
  h->setVisible(horizontal);
  // The view keeps its full m_view size and may reach under the bars, so they are lifted above it.
  v->raise();
  h->raise();
}

// The origin is the negated bar value: a vertical bar at 40 puts the view's top at -40. PageFrame
// calls this when a bar's value changes; OnMouseWheel calls it directly because it sets the bar
// silently.
void CBasePropPage::SyncScrollPos() {
  m_origin = POINT{-BarPosition(SB_HORZ), -BarPosition(SB_VERT)};
  MoveView(m_origin.x, m_origin.y, m_view.cx, m_view.cy);
}

void CBasePropPage::MoveView(int x, int y, int width, int height) {
  if (CBaseView* view = GetActiveView()) view->setGeometry(x, y, width, height);
}

void CBasePropPage::SetScrollMode(int bar, int mode) {
  // Switching off either bar switches off both and drops the stored sizes, so SetScrollSizes must
  // run again before scrolling resumes.
  if (mode == kModeOff) {
    ResetScrolling(true);
    return;
  }
  if (bar == SB_HORZ || bar == SB_BOTH) m_horizontalMode = mode;
  if (bar == SB_VERT || bar == SB_BOTH) m_verticalMode = mode;
  UpdateScrollBars();
}

int CBasePropPage::GetScrollMode(int bar) const {
  if (bar <= SB_HORZ) return m_horizontalMode;
  if (bar == SB_VERT) return m_verticalMode;
  return kModeDisabled;
}

void CBasePropPage::GetScrollSizes(SIZE* total, SIZE* view) const {
  if (total) *total = m_total;
  if (view) *view = m_view;
}

void CBasePropPage::ResetScrolling(bool fit) {
  m_total = SIZE{};
  m_view = SIZE{};
  m_origin = POINT{};
  m_verticalMode = kModeOff;
  m_horizontalMode = kModeOff;
  if (!m_widget) return;
  PlaceBars(false, false);
  SetBarPosition(SB_HORZ, 0);
  SetBarPosition(SB_VERT, 0);
  if (fit) MoveView(0, 0, m_widget->width(), m_widget->height());
}

void CBasePropPage::OnFrameResized() {
  // With scrolling the host's Move updates the bars; without it the view fills the frame.
  if (!IsScrollingEnabled() && m_widget) MoveView(0, 0, m_widget->width(), m_widget->height());
}

int CBasePropPage::ScrollByCode(int code, int thumbPosition, int bar) {
  QScrollBar* scrollBar = GetScrollBar(bar);
  if (!scrollBar) return 0;
  const int position = ScrollPositionByCode(*scrollBar, code, thumbPosition);
  // Signals stay on here, so a changed value reaches SyncScrollPos through PageFrame and moves the
  // view.
  scrollBar->setValue(position);
  return position;
}

int CBasePropPage::GetWheelScrollAmount(int bar, int delta, int lines) const {
  return WheelScrollAmount(BarPage(bar), delta, lines);
}

bool CBasePropPage::OnMouseWheel(int delta) {
  // False makes PageFrame ignore the wheel event, which Qt then offers to the parent widget. At
  // the end of the range the event still counts as used.
  if (!IsScrollingEnabled() || m_verticalMode == kModeNever) return false;
  QScrollBar* vertical = GetScrollBar(SB_VERT);
  if (!vertical) return false;
  const int position = std::clamp(vertical->value() + GetWheelScrollAmount(SB_VERT, delta),
                                  vertical->minimum(), vertical->maximum());
  SetBarPosition(SB_VERT, position);
  SyncScrollPos();
  return true;
}

} // namespace pluginsdk
