/*
 * Draws a scroll bar and turns mouse input on it into scroll codes for a ScrollTarget. Geometry
 * flows one way: client size and metrics give the arrow size, that gives the track, and the track
 * with the range gives m_thumb, which painting and hit tests read. A press on the track starts
 * either a thumb drag (m_dragging) or a held page side (m_part), and OnRepeat can turn the second
 * into the first. Line and page steps are only reported, so the target has to call SetPos to move
 * the thumb, whereas a drag stores the position itself before it reports.
 */
#include "widgets/CScrlBar.h"

#include "widgets/Frame3d.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace widgets {

ScrollMetrics ScrollMetrics::FromStyle(Qt::Orientation, const QStyle* style) {
  const QStyle* s = style ? style : QApplication::style();
  // The platform's arrows are as long as the bar is thick.
  const int extent = s->pixelMetric(QStyle::PM_ScrollBarExtent);
  return {QSize(extent, extent), s->pixelMetric(QStyle::PM_ScrollBarSliderMin)};
}

CScrlBar::CScrlBar(Qt::Orientation orientation, TimerFactory timers)
    : m_orientation(orientation),
      m_metrics(ScrollMetrics::FromStyle(orientation, nullptr)),
      m_timers(timers ? std::move(timers) : QtTimers()),
      m_timer(m_timers()) {
  setFocusPolicy(Qt::NoFocus);
  const auto repeat = [this] { OnRepeat(); };
  // Both schedules share the one m_timer, so StopTimers ends whichever runs and Pending answers
  // for both. m_resumed leaves out the 100 ms delay.
  m_paging = std::make_unique<timers::RepeatSchedule>(*m_timer, std::vector<int>{kPageDelayMs, kPageRepeatMs}, repeat);
  m_resumed = std::make_unique<timers::RepeatSchedule>(*m_timer, std::vector<int>{kPageRepeatMs}, repeat);
}

// A tick after this point would call OnRepeat on a bar being torn down.
CScrlBar::~CScrlBar() { StopTimers(); }

BOOL CScrlBar::Create(QWidget* parent, UINT id) {
  if (!parent) return FALSE;
  m_id = id;
  setObjectName(QString::number(id));
  setParent(parent);
  // The bar starts with an empty rectangle; the owner has to size it, and the resize event then
  // computes the thumb and places the arrows.
  setGeometry(QRect());
  if (!CreateButtons(m_metrics.arrow)) return FALSE;
  show();
  return TRUE;
}

CScrlBtn* CScrlBar::Arrow(UINT id) const {
  if (id == kArrowForward) return m_arrows[0].get();
  if (id == kArrowBack) return m_arrows[1].get();
  return nullptr;
}

void CScrlBar::SetMetrics(const ScrollMetrics& metrics) {
  m_metrics = metrics;
  RecalcThumb();
  LayoutButtons();
  update();
}

// ---- geometry ---------------------------------------------------------------------------

int CScrlBar::Along(QPoint point) const { return m_orientation == Qt::Horizontal ? point.x() : point.y(); }

int CScrlBar::AlongLength(QSize size) const {
  return m_orientation == Qt::Horizontal ? size.width() : size.height();
}

QRect CScrlBar::Span(int start, int length, const QRect& across) const {
  return m_orientation == Qt::Horizontal ? QRect(start, across.top(), length, across.height())
                                         : QRect(across.left(), start, across.width(), length);
}

// On a bar shorter than two arrows each gets half, rounded down, so they never overlap: with
// 16-pixel arrows, 31 pixels give two of 15 and a track of 1.
QSize CScrlBar::ArrowSize() const {
  QSize arrow = m_metrics.arrow;
  const int client = AlongLength(size());
  if (m_orientation == Qt::Horizontal) {
    if (client < 2 * arrow.width()) arrow.setWidth(client / 2);
  } else if (client < 2 * arrow.height()) {
    arrow.setHeight(client / 2);
  }
  return arrow;
}

QRect CScrlBar::GetTrackRect() const {
  const int arrow = AlongLength(ArrowSize());
  return Span(arrow, std::max(AlongLength(size()) - 2 * arrow, 0), rect());
}

// Has to run after a change of size, metrics, range or position, since m_thumb is a cached result.
// The computed start counts from the track's beginning, so the track's own offset is added back.
void CScrlBar::RecalcThumb() {
  const QRect track = GetTrackRect();
  const ThumbSpan span = ComputeThumb(AlongLength(track.size()), m_metrics.minThumb, m_range,
                                      m_orientation == Qt::Horizontal ? ThumbRounding::Truncate
                                                                      : ThumbRounding::Nearest);
  m_thumb = Span(Along(track.topLeft()) + span.start, span.length, track);
}

void CScrlBar::LayoutButtons() {
  const QSize arrow = ArrowSize();
  if (!CreateButtons(arrow)) return;
  const QRect track = GetTrackRect();
  const int end = Along(track.topLeft()) + AlongLength(track.size());
  // Horizontal: 6 (left) at the start, 5 (right) at the end; vertical: 5 (up) at the top.
  CScrlBtn* first = Arrow(m_orientation == Qt::Horizontal ? kArrowBack : kArrowForward);
  CScrlBtn* last = Arrow(m_orientation == Qt::Horizontal ? kArrowForward : kArrowBack);
  first->setGeometry(QRect(QPoint(0, 0), arrow));
  last->setGeometry(m_orientation == Qt::Horizontal ? QRect(QPoint(end, 0), arrow) : QRect(QPoint(0, end), arrow));
}

// Creates missing buttons and renders fresh pictures for both, so it can be called again on every
// resize or palette change. An empty size still creates the buttons but renders nothing.
BOOL CScrlBar::CreateButtons(QSize size) {
  const UINT ids[2] = {kArrowForward, kArrowBack};
  for (int i = 0; i < 2; ++i) {
    if (!m_arrows[i]) {
      m_arrows[i] = std::make_unique<CScrlBtn>(m_timers);
      if (!m_arrows[i]->Create(this, ids[i], QRect(QPoint(0, 0), size))) return FALSE;
    }
    if (size.isEmpty()) continue;
    QPixmap pictures[2];
    for (int pushed = 0; pushed < 2; ++pushed) {
      pictures[pushed] = QPixmap(size);
      pictures[pushed].fill(palette().color(QPalette::Button));
      QPainter painter(&pictures[pushed]);
      DrawArrow(painter, QRect(QPoint(0, 0), size), ids[i], pushed != 0);
    }
    m_arrows[i]->SetBitmaps(pictures[0], pictures[1]);
  }
  return TRUE;
}

void CScrlBar::DrawArrow(QPainter& painter, const QRect& rect, UINT id, bool pushed) const {
  QStyleOption option;
  option.initFrom(this);
  option.rect = rect;
  option.state = QStyle::State_Enabled | (pushed ? QStyle::State_Sunken : QStyle::State_Raised);
  style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
  QStyle::PrimitiveElement arrow;
  if (m_orientation == Qt::Horizontal)
    arrow = id == kArrowBack ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight;
  else
    arrow = id == kArrowForward ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown;
  // Shifted after the bevel is drawn, so only the arrow moves by a pixel and the button's edge
  // stays put.
  if (pushed) option.rect.translate(1, 1);
  style()->drawPrimitive(arrow, &option, &painter, this);
}

// ---- range and reports ------------------------------------------------------------------

void CScrlBar::SetRange(std::uint32_t minimum, std::uint32_t maximum) {
  m_range.minimum = minimum;
  m_range.maximum = maximum;
  // std::clamp needs its upper bound no lower than its lower one, hence the max: a range of 10 to
  // 5 puts the position at 10.
  m_range.position = std::clamp(m_range.position, minimum, std::max(minimum, maximum));
  RecalcThumb();
  update();
}

void CScrlBar::SetPos(std::uint32_t position, bool redraw) {
  m_range.position = std::clamp(position, m_range.minimum, std::max(m_range.minimum, m_range.maximum));
  // Without a redraw m_thumb keeps its old place, for hit tests as well as painting, until
  // something runs RecalcThumb.
  if (!redraw) return;
  RecalcThumb();
  update();
}

// The code carries no position, so the bar is passed along for the target to read. With no target
// set and a parent that is not a ScrollTarget, the report is dropped.
void CScrlBar::Report(ScrollCode code) {
  ScrollTarget* target = m_target ? m_target : dynamic_cast<ScrollTarget*>(parentWidget());
  if (target) target->OnScrollBar(m_orientation, code, *this);
}

void CScrlBar::OnArrow(UINT id) {
  // The ids cannot be mapped to a direction without the orientation: 5 reports kLineUp on a
  // vertical bar but kLineDown on a horizontal one.
  const UINT startArrow = m_orientation == Qt::Horizontal ? kArrowBack : kArrowForward;
  Report(id == startArrow ? kLineUp : kLineDown);
}

void CScrlBar::PageStep() {
  if (m_part == Part::PageLeft || m_part == Part::PageUp) Report(kPageUp);
  else if (m_part == Part::PageRight || m_part == Part::PageDown) Report(kPageDown);
}

// Compares along the bar only, so points beyond the track still count as one of the sides; Press
// checks the track first. A thumb at 40 with length 20 gives the side before it for 39, None for
// 40 to 59 and the side after it for 60.
CScrlBar::Part CScrlBar::HitTest(QPoint point) const {
  const int at = Along(point);
  const bool horizontal = m_orientation == Qt::Horizontal;
  if (at < Along(m_thumb.topLeft())) return horizontal ? Part::PageLeft : Part::PageUp;
  if (at >= Along(m_thumb.topLeft()) + AlongLength(m_thumb.size())) return horizontal ? Part::PageRight : Part::PageDown;
  return Part::None;
}

bool CScrlBar::OnPressedSide(QPoint point) const {
  const Part part = HitTest(point);
  return part != Part::None && part == m_part;
}

void CScrlBar::TrackThumb(QPoint point) {
  const QRect track = GetTrackRect();
  // m_dragOffset keeps the grabbed spot under the cursor: a thumb at 40 pressed at 45 gives -5, so
  // a cursor at 60 asks for a start of 55, or 39 within a track that begins at 16.
  const int start = Along(point) + Along(m_dragOffset) - Along(track.topLeft());
  const std::uint32_t position = PositionForThumb(start, AlongLength(track.size()), m_metrics.minThumb,
                                                  AlongLength(m_thumb.size()), m_range);
  if (position == m_range.position) return;
  // Stored before the report because the target reads the position back from the bar.
  SetPos(position, true);
  Report(kThumbTrack);
}

// ---- mouse ------------------------------------------------------------------------------

void CScrlBar::StopTimers() { m_timer->Stop(); }

void CScrlBar::Press(QPoint point) {
  m_cursor = point;
  if (m_thumb.contains(point)) {
    grabMouse();
    m_dragOffset = m_thumb.topLeft() - point;
    m_dragging = true;
    return;
  }
  if (!GetTrackRect().contains(point)) return;
  m_pressPoint = point;
  m_skipFirstMove = true;
  m_suspended = false;
  // The side has to be set first, as PageStep picks its code from m_part and OnRepeat later
  // compares against it.
  m_part = HitTest(point);
  PageStep();
  grabMouse();
  m_paging->Start();
  update();
}

void CScrlBar::OnRepeat() {
  // Earlier pages may have moved the thumb, so the side is tested anew at each tick. A thumb that
  // jumped past the cursor also ends the paging, since the side then differs.
  const Part part = HitTest(m_cursor);
  if (part == m_part) {
    PageStep();
    return;
  }
  // The thumb has come under the cursor: from now on it follows the mouse.
  StopTimers();
  m_part = Part::None;
  m_dragging = true;
  update();
}

void CScrlBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Press(event->position().toPoint());
}

void CScrlBar::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CScrlBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  m_cursor = point;
  if (m_dragging) {
    TrackThumb(point);
    return;
  }
  if (m_part == Part::None) return;
  // The first move after a page press only updates m_cursor, so it cannot pause or resume the
  // paging.
  if (m_skipFirstMove) {
    m_skipFirstMove = false;
    return;
  }
  // Leaving the bar or touching the thumb pauses the paging but keeps m_part and the grab, so
  // moves still arrive and the release still ends the press.
  if (!rect().contains(point) || m_thumb.contains(point)) {
    if (!m_suspended) {
      StopTimers();
      m_suspended = true;
      update();
    }
    return;
  }
  if (!(event->buttons() & Qt::LeftButton) || mouseGrabber() != this || m_timer->Pending()) return;
  StopTimers();
  // The press stays paused while its point is still on the side of the thumb it paged to.
  if (OnPressedSide(m_pressPoint)) return;
  m_suspended = false;
  m_resumed->Start();
  // The side is chosen anew from the cursor, so a resumed press can page the other way.
  m_part = HitTest(point);
  PageStep();
  update();
}

void CScrlBar::EndPress() {
  StopTimers();
  if (mouseGrabber() == this) releaseMouse();
  m_dragging = false;
  m_part = Part::None;
  m_suspended = false;
  update();
  if (parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
}

void CScrlBar::mouseReleaseEvent(QMouseEvent* event) {
  // The state test keeps a release with no press in progress from moving the focus to the parent.
  if (event->button() == Qt::LeftButton && (m_dragging || m_part != Part::None)) EndPress();
}

// ---- painting and layout ----------------------------------------------------------------

void CScrlBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect track = GetTrackRect();
  const int thumbStart = Along(m_thumb.topLeft());
  const int thumbEnd = thumbStart + AlongLength(m_thumb.size());
  const int trackStart = Along(track.topLeft());
  const int trackEnd = trackStart + AlongLength(track.size());
  const QColor trackColour = palette().color(QPalette::Midlight);
  const bool shown = !m_suspended;
  const bool backPressed = shown && (m_part == Part::PageLeft || m_part == Part::PageUp);
  const bool forwardPressed = shown && (m_part == Part::PageRight || m_part == Part::PageDown);
  painter.fillRect(Span(trackStart, thumbStart - trackStart, track), backPressed ? QColor(Qt::black) : trackColour);
  painter.fillRect(Span(thumbEnd, trackEnd - thumbEnd, track), forwardPressed ? QColor(Qt::black) : trackColour);
  if (m_thumb.isEmpty()) return;
  const QPalette& colours = palette();
  painter.fillRect(m_thumb, colours.color(QPalette::Button));
  Draw3dRect(painter, m_thumb, colours.color(QPalette::Midlight), colours.color(QPalette::Shadow));
  Draw3dRect(painter, m_thumb.adjusted(1, 1, -1, -1), colours.color(QPalette::Light), colours.color(QPalette::Dark));
}

void CScrlBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RecalcThumb();
  LayoutButtons();
}

void CScrlBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    // The button faces are pixmaps filled with the palette's Button colour, so they have to be
    // rendered again.
    CreateButtons(ArrowSize());
  } else if (event->type() == QEvent::StyleChange) {
    const ScrollMetrics metrics = ScrollMetrics::FromStyle(m_orientation, style());
    if (metrics.arrow != m_metrics.arrow || metrics.minThumb != m_metrics.minThumb) SetMetrics(metrics);
  }
}

} // namespace widgets
