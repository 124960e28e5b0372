/*
 * Builds a vertical QSplitter that holds one horizontal QSplitter per row, and keeps the scroll
 * bars lined up with the edges of the panes. CreateStatic makes the splitters and bars the other
 * methods work on; before it, lookups return null or 0, while widths and metrics are just stored.
 * Resizes, handle drags, new metrics and new widths all end in RecalcLayout, which sizes the panes
 * first and then places the bars from the resulting sizes. In the other direction, a bar's report
 * enters OnScrollBar and is passed to the panes along that bar.
 */
#include "widgets/CSplitWnd.h"

#include <QResizeEvent>
#include <QSplitter>
#include <QWheelEvent>

#include <algorithm>
#include <numeric>

namespace widgets {

CSplitWnd::CSplitWnd(TimerFactory timers)
    : m_timers(timers ? std::move(timers) : QtTimers()),
      m_metrics(ScrollMetrics::FromStyle(Qt::Horizontal, nullptr)) {}

// The bars are members, so they are destroyed before the QWidget base deletes the children that
// are left, and none is deleted twice.
CSplitWnd::~CSplitWnd() = default;

BOOL CSplitWnd::CreateStatic(QWidget* parent, int rows, int columns, UINT style, UINT id) {
  // A set m_rows marks the window as created, so a second call fails and the row and column counts
  // stay fixed from then on.
  if (!parent || rows < 1 || columns < 1 || m_rows) return FALSE;
  setParent(parent);
  setObjectName(QString::number(id));
  m_rowCount = rows;
  m_columnCount = columns;
  m_horzBars = (style & kHorzScrollStyle) != 0;
  m_vertBars = (style & kVertScrollStyle) != 0;
  m_rows = new QSplitter(Qt::Vertical, this);
  m_rows->setChildrenCollapsible(false);
  for (int row = 0; row < rows; ++row) {
    auto* columnsOfRow = new QSplitter(Qt::Horizontal, m_rows);
    columnsOfRow->setChildrenCollapsible(false);
    for (int column = 0; column < columns; ++column) columnsOfRow->addWidget(new QWidget);
    // A larger splitter widens the last column; the others keep their widths.
    columnsOfRow->setStretchFactor(columns - 1, 1);
    // The widths wait for the row's own size.
    if (row == 0) columnsOfRow->installEventFilter(this);
    // The columns of a static splitter line up across its rows.
    QObject::connect(columnsOfRow, &QSplitter::splitterMoved, this, [this, columnsOfRow] {
      // setSizes does not emit splitterMoved, so copying the widths to the other rows cannot call
      // this handler again.
      for (int other = 0; other < m_rowCount; ++other)
        if (RowSplitter(other) != columnsOfRow) RowSplitter(other)->setSizes(columnsOfRow->sizes());
      RecalcLayout();
    });
  }
  QObject::connect(m_rows, &QSplitter::splitterMoved, this, [this] { RecalcLayout(); });
  MakeBars(Qt::Horizontal, columns);
  MakeBars(Qt::Vertical, rows);
  if (m_horzBars && m_vertBars) {
    m_sizeBox = new QWidget(this);
    m_sizeBox->setObjectName(QString::number(kSizeBox));
    m_sizeBox->setEnabled(false);
    m_sizeBox->setAutoFillBackground(true);
  }
  // setParent hides a widget, so it has to be shown again here.
  show();
  RecalcLayout();
  return TRUE;
}

void CSplitWnd::MakeBars(Qt::Orientation orientation, int count) {
  auto& bars = orientation == Qt::Horizontal ? m_horz : m_vert;
  const bool shown = HasBars(orientation);
  const UINT first = orientation == Qt::Horizontal ? kFirstHorzBar : kFirstVertBar;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CScrlBar> bar;
    if (orientation == Qt::Horizontal) bar = std::make_unique<CHorzScrlBar>(m_timers);
    else bar = std::make_unique<CVertScrlBar>(m_timers);
    bar->Create(this, first + UINT(i));
    bar->SetMetrics(m_metrics);
    // Bars the style did not ask for are still made but stay hidden, so ScrollBar finds a bar for
    // a valid index either way.
    bar->setVisible(shown);
    bars.push_back(std::move(bar));
  }
}

bool CSplitWnd::HasBars(Qt::Orientation orientation) const {
  return orientation == Qt::Horizontal ? m_horzBars : m_vertBars;
}

QSplitter* CSplitWnd::RowSplitter(int row) const {
  // The cast holds because CreateStatic puts nothing but QSplitters into m_rows; a row out of
  // range gives null.
  return m_rows ? static_cast<QSplitter*>(m_rows->widget(row)) : nullptr;
}

void CSplitWnd::SetPane(int row, int column, QWidget* pane) {
  QSplitter* columns = RowSplitter(row);
  if (!columns || column < 0 || column >= m_columnCount || !pane) return;
  // The widths are put back after the swap so that the new pane's own size wishes cannot move the
  // columns. The old pane is deleted, so pointers to it from GetPane become invalid. A pane
  // already in this row is not replaced: replaceWidget then returns null.
  const QList<int> sizes = columns->sizes();
  delete columns->replaceWidget(column, pane);
  columns->setSizes(sizes);
}

QWidget* CSplitWnd::GetPane(int row, int column) const {
  QSplitter* columns = RowSplitter(row);
  return columns && column >= 0 && column < m_columnCount ? columns->widget(column) : nullptr;
}

void CSplitWnd::SetColumnWidths(const std::vector<int>& widths) {
  m_wantedWidths = widths;
  RecalcLayout();
}

// Gives the columns but the last their wanted widths and the last one the rest. With two columns,
// {200} wanted, a row 805 wide and a handle of 5, total is 800 and the sizes become 200 and 600.
void CSplitWnd::ApplyWantedWidths() {
  // The row's splitter may be laid out after this window (a hidden window's children are sized
  // when it shows): widths set on a narrower splitter would be scaled down to its width.
  const int gaps = (m_columnCount - 1) * RowSplitter(0)->handleWidth();
  const int total = RowSplitter(0)->width() - gaps;
  const int fixed = std::accumulate(m_wantedWidths.begin(), m_wantedWidths.end(), 0);
  // Widths wait until the splitter is wide enough to hold them (it has no size before it is laid out).
  if (m_wantedWidths.empty() || total <= fixed) return;
  QList<int> sizes;
  for (int c = 0; c < m_columnCount - 1; ++c) sizes.append(c < int(m_wantedWidths.size()) ? m_wantedWidths[std::size_t(c)] : 0);
  sizes.append(total - std::accumulate(sizes.begin(), sizes.end(), 0));
  for (int row = 0; row < m_rowCount; ++row) RowSplitter(row)->setSizes(sizes);
  // Once applied, the widths are forgotten, so a later layout does not undo the user's dragging.
  m_wantedWidths.clear();
}

int CSplitWnd::ColumnWidth(int column) const {
  QSplitter* columns = RowSplitter(0);
  if (!columns || column < 0 || column >= m_columnCount) return 0;
  return columns->sizes().value(column);
}

int CSplitWnd::RowHeight(int row) const { return m_rows ? m_rows->sizes().value(row) : 0; }

CScrlBar* CSplitWnd::ScrollBar(Qt::Orientation orientation, int index) const {
  const auto& bars = orientation == Qt::Horizontal ? m_horz : m_vert;
  return index >= 0 && index < int(bars.size()) ? bars[std::size_t(index)].get() : nullptr;
}

void CSplitWnd::SetMetrics(const ScrollMetrics& metrics) {
  m_metrics = metrics;
  for (auto& bar : m_horz) bar->SetMetrics(metrics);
  for (auto& bar : m_vert) bar->SetMetrics(metrics);
  RecalcLayout();
}

int CSplitWnd::BarExtent(Qt::Orientation orientation) const {
  return orientation == Qt::Horizontal ? m_metrics.arrow.height() : m_metrics.arrow.width();
}

QRect CSplitWnd::GetInsideRect() const {
  // QRect's right and bottom are the last pixels inside. A 400 x 300 window with both bars and 17
  // x 17 arrows gives right 382 and bottom 282, so the bars start at 383 and 283.
  QRect inside = rect();
  if (m_horzBars) inside.setBottom(inside.bottom() - BarExtent(Qt::Horizontal));
  if (m_vertBars) inside.setRight(inside.right() - BarExtent(Qt::Vertical));
  return inside;
}

bool CSplitWnd::eventFilter(QObject* watched, QEvent* event) {
  // Row 0 can be resized after the window's own layout pass, so waiting widths get another try
  // here. The event still goes on to the splitter.
  if (event->type() == QEvent::Resize && !m_wantedWidths.empty() && watched == RowSplitter(0)) RecalcLayout();
  return QWidget::eventFilter(watched, event);
}

void CSplitWnd::RecalcLayout() {
  if (!m_rows) return;
  const QRect inside = GetInsideRect();
  m_rows->setGeometry(inside);
  ApplyWantedWidths();
  const int gap = RowSplitter(0)->handleWidth();
  if (m_horzBars) {
    int x = inside.left();
    for (int c = 0; c < m_columnCount; ++c) {
      const int width = ColumnWidth(c);
      PlaceBar(Qt::Horizontal, c, QRect(x, inside.bottom() + 1, width, BarExtent(Qt::Horizontal)));
      x += width + gap;
    }
  }
  if (m_vertBars) {
    int y = inside.top();
    for (int r = 0; r < m_rowCount; ++r) {
      const int height = RowHeight(r);
      PlaceBar(Qt::Vertical, r, QRect(inside.right() + 1, y, BarExtent(Qt::Vertical), height));
      y += height + m_rows->handleWidth();
    }
  }
  if (m_sizeBox)
    m_sizeBox->setGeometry(inside.right() + 1, inside.bottom() + 1, BarExtent(Qt::Vertical), BarExtent(Qt::Horizontal));
}

void CSplitWnd::PlaceBar(Qt::Orientation orientation, int index, const QRect& place) {
  if (CScrlBar* bar = ScrollBar(orientation, index)) bar->setGeometry(place);
}

void CSplitWnd::OnScrollBar(Qt::Orientation orientation, ScrollCode code, CScrlBar& bar) {
  const bool horizontal = orientation == Qt::Horizontal;
  // The id gives the column or row back: 0xEA01 from a horizontal bar is column 1, whose panes are
  // then visited from row 0 down.
  const int index = int(bar.Id() - (horizontal ? kFirstHorzBar : kFirstVertBar));
  const int panes = horizontal ? m_rowCount : m_columnCount;
  if (index < 0 || index >= (horizontal ? m_columnCount : m_rowCount)) return;
  // A pane may move the bar while handling the report, so the position is kept for the panes after
  // it. The bar ends up as the last pane left it.
  const std::uint32_t position = bar.GetPos();
  for (int i = 0; i < panes; ++i) {
    // Every pane starts from the position the bar had when it reported.
    if (i > 0) bar.SetPos(position, false);
    QWidget* pane = horizontal ? GetPane(i, index) : GetPane(index, i);
    if (auto* target = dynamic_cast<ScrollTarget*>(pane)) target->OnScrollBar(orientation, code, bar);
  }
}

void CSplitWnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RecalcLayout();
}

// Accepting the event keeps it from travelling on to the parent widget.
void CSplitWnd::wheelEvent(QWheelEvent* event) { event->accept(); }

} // namespace widgets
