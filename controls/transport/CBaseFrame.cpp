/*
 * Lays out one view and two scroll bars, keeping the content size, view size, offset and a mode
 * per axis. UpdateScrollBars is the central step: it decides which bars show, sets their ranges
 * and places the view. User action on a bar arrives through Qt signals, while OnScroll and the
 * wheel set positions quietly; both routes end in SyncScrollPos, which moves the view to minus the
 * bar values. When scrolling is off, the view fills the frame.
 */
#include "controls/transport/CBaseFrame.h"

#include "pluginsdk/CBasePropPage.h"
#include "pluginsdk/ScrollRules.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace transport {

namespace {

constexpr int kModeOff = 0;
constexpr int kModeAlways = 2;
constexpr int kModeNever = 3;
constexpr int kModeNeither = 4;

/// The system's application-workspace colour, behind the view where it does not reach.
const QColor kAppWorkspace(171, 171, 171);

/// Sets a bar's position without its change signal.
void SetPosition(QScrollBar* bar, int position) {
  // Callers lay out or sync afterwards. With the signal on, SyncScrollPos would also run in the
  // middle of SetScrollSizes, between the two bar resets.
  const QSignalBlocker quiet(bar);
  bar->setValue(position);
}

} // namespace

CBaseFrame::CBaseFrame(QWidget* parent)
    : QWidget(parent),
      m_horizontal(new QScrollBar(Qt::Horizontal, this)),
      m_vertical(new QScrollBar(Qt::Vertical, this)) {
  setObjectName(QStringLiteral("CBaseFrame"));
  m_horizontal->hide();
  m_vertical->hide();
  ConnectBar(m_horizontal);
  ConnectBar(m_vertical);
}

CBaseFrame::~CBaseFrame() = default;

void CBaseFrame::ConnectBar(QScrollBar* bar) {
  // The bar's own step is replaced by the frame's rule before the bar applies it.
  connect(bar, &QAbstractSlider::actionTriggered, this, [bar](int action) {
    const int code = pluginsdk::ScrollCodeOfAction(action);
    // Qt emits this signal after moving the slider position but before taking it over as the
    // value, so a position written here is the one that counts. A negative code leaves Qt's own
    // step in place.
    if (code >= 0) bar->setSliderPosition(pluginsdk::ScrollPositionByCode(*bar, code, bar->sliderPosition()));
  });
  connect(bar, &QAbstractSlider::valueChanged, this, [this] { SyncScrollPos(); });
}

void CBaseFrame::SetView(QWidget* view) {
  m_view = view;
  // Null only forgets the current view; the widget stays a child of the frame.
  if (!view) return;
  view->setParent(this);
  // Keeps the view below the bars, which overlap its area.
  view->lower();
  view->show();
}

QScrollBar* CBaseFrame::GetScrollBar(int bar) const {
  return bar == SB_VERT ? m_vertical : m_horizontal;
}

int CBaseFrame::BarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

void CBaseFrame::SetScrollSizes(int totalCx, int totalCy, int viewCx, int viewCy) {
  m_sizeTotal = SIZE{totalCx, totalCy};
  m_sizeView = SIZE{viewCx, viewCy};
  m_ptOffset = POINT{0, 0};
  // Bar values must be zero before the layout, because UpdateScrollBars derives the view's place
  // from them.
  SetPosition(m_vertical, 0);
  SetPosition(m_horizontal, 0);
  UpdateScrollBars();
}

void CBaseFrame::GetScrollSizes(SIZE* total, SIZE* view) const {
  if (total) *total = m_sizeTotal;
  if (view) *view = m_sizeView;
}

void CBaseFrame::SetScrollMode(int bar, int mode) {
  // Mode 0 switches off both axes, whichever bar was named.
  if (mode == kModeOff) {
    ResetScroll(TRUE);
    return;
  }
  if (bar == SB_VERT || bar == SB_BOTH) m_nVertMode = mode;
  if (bar == SB_HORZ || bar == SB_BOTH) m_nHorzMode = mode;
  UpdateScrollBars();
}

int CBaseFrame::GetScrollMode(int bar) const {
  if (bar == SB_HORZ) return m_nHorzMode;
  if (bar == SB_VERT) return m_nVertMode;
  return kModeNeither;
}

BOOL CBaseFrame::IsScrolling() const {
  // Both axes must take part: one at 0 or 4 stops scrolling for the whole frame.
  return m_nVertMode != kModeOff && m_nHorzMode != kModeOff && m_nVertMode != kModeNeither &&
         m_nHorzMode != kModeNeither;
}

void CBaseFrame::ResetScroll(BOOL moveView) {
  m_sizeTotal = SIZE{};
  m_sizeView = SIZE{};
  m_ptOffset = POINT{};
  m_nVertMode = kModeOff;
  m_nHorzMode = kModeOff;
  ShowBars(false, false);
  if (moveView) MoveView(0, 0, width(), height());
}

void CBaseFrame::UpdateScrollBars(BOOL) {
  ShowBars(false, false);
  const int extent = BarExtent();
  int clientCx = width();
  int clientCy = height();
  // Example with a bar extent of 16, a 200 x 100 client and 190 x 150 content in automatic mode:
  // only the vertical bar is needed at first (100 < 150). It narrows the client to 184, less than
  // 190, so the horizontal bar follows and the height drops to 84. The vertical range becomes 0 to
  // 66 and the horizontal 0 to 6.
  bool needV = (clientCy < m_sizeTotal.cy || m_nVertMode == kModeAlways) && m_nVertMode != kModeNever;
  bool needH = (clientCx < m_sizeTotal.cx || m_nHorzMode == kModeAlways) && m_nHorzMode != kModeNever;
  // A bar takes room from the other axis, which may then need its bar too.
  if (needH && !needV) {
    clientCy -= extent;
    if (clientCy < m_sizeTotal.cy && m_nVertMode != kModeNever) {
      needV = true;
      clientCx -= extent;
    }
  } else if (needH && needV) {
    clientCx -= extent;
    clientCy -= extent;
  } else if (needV) {
    clientCx -= extent;
    if (clientCx < m_sizeTotal.cx && m_nHorzMode != kModeNever) {
      needH = true;
      clientCy -= extent;
    }
  }
  // Both bars get their page whether shown or not: a range of 0 .. total with a page of
  // visible + 1 ends at total - visible.
  auto setPage = [](QScrollBar* bar, int total, int visible) {
    const QSignalBlocker quiet(bar);
    // setRange also pulls the current value into the new range, so after the client grows the view
    // cannot stay scrolled past the end. The positions are therefore read only after both calls.
    bar->setRange(0, std::max(0, total - visible));
    bar->setPageStep(std::max(0, visible + 1));
    // A bar that is always shown stays visible but disabled when its content fits.
    bar->setEnabled(total > visible);
  };
  setPage(m_vertical, m_sizeTotal.cy, clientCy);
  setPage(m_horizontal, m_sizeTotal.cx, clientCx);
  ShowBars(needH, needV);
  // An axis whose bar is hidden is placed at 0, whatever value that bar still holds.
  const int y = needV ? -m_vertical->value() : 0;
  const int x = needH ? -m_horizontal->value() : 0;
  MoveView(x, y, m_sizeView.cx, m_sizeView.cy);
  m_ptOffset = POINT{x, y};
}

void CBaseFrame::ShowBars(bool horizontal, bool vertical) {
  const int extent = BarExtent();
  // When both bars show, each gives up the corner square: in a 200 x 100 frame with extent 16, the
  // vertical bar is 84 high and the horizontal one 184 wide.
  m_vertical->setGeometry(width() - extent, 0, extent, height() - (horizontal ? extent : 0));
  m_horizontal->setGeometry(0, height() - extent, width() - (vertical ? extent : 0), extent);
  m_vertical->setVisible(vertical);
  m_horizontal->setVisible(horizontal);
  m_vertical->raise();
  m_horizontal->raise();
}

void CBaseFrame::SyncScrollPos() {
  const int x = -m_horizontal->value();
  const int y = -m_vertical->value();
  MoveView(x, y, m_sizeView.cx, m_sizeView.cy);
  m_ptOffset = POINT{x, y};
  update();
}

void CBaseFrame::MoveView(int x, int y, int cx, int cy) {
  if (m_view) m_view->setGeometry(x, y, cx, cy);
}

BOOL CBaseFrame::ResizeFrame(int cx, int cy) {
  // The size is set first because the scroll layout reads width() and height(). resizeEvent leaves
  // a scrolling frame alone, so the bars are recomputed here.
  resize(cx, cy);
  // The scroll layout places the view while scrolling; otherwise the default layout does.
  if (IsScrolling())
    UpdateScrollBars();
  else
    MoveView(0, 0, cx, cy);
  return TRUE;
}

void CBaseFrame::OnScroll(int bar, int code, int thumbPos) {
  QScrollBar* scrollBar = GetScrollBar(bar);
  SetPosition(scrollBar, pluginsdk::ScrollPositionByCode(*scrollBar, code, thumbPos));
  SyncScrollPos();
}

void CBaseFrame::paintEvent(QPaintEvent*) {
  // Children paint themselves; Qt already keeps them out of the frame's painting.
  QPainter painter(this);
  painter.fillRect(rect(), kAppWorkspace);
}

void CBaseFrame::resizeEvent(QResizeEvent*) {
  // While scrolling the view keeps the place the scroll layout gave it.
  if (!IsScrolling()) MoveView(0, 0, width(), height());
}

void CBaseFrame::wheelEvent(QWheelEvent* event) {
  // An ignored wheel event goes on to the parent widget.
  if (!IsScrolling() || m_nVertMode == kModeNever) {
    event->ignore();
    return;
  }
  const int amount = pluginsdk::WheelScrollAmount(m_vertical->pageStep(), event->angleDelta().y(),
                                                  pluginsdk::GetMouseWheelScrollLines());
  // The clamp keeps the position between 0 and total - visible. If the content fits, the range is
  // 0 to 0 and the view stays put, though the event is still accepted.
  SetPosition(m_vertical, std::clamp(m_vertical->value() + amount, m_vertical->minimum(),
                                     m_vertical->maximum()));
  SyncScrollPos();
  event->accept();
}

} // namespace transport
