/*
 * Adds zoom buttons to the base splitter by overriding PlaceBar, which divides each bar's place
 * between the bar and its buttons. AddZoomButton stores a button in the list of its column or row
 * and runs RecalcLayout, which comes back through PlaceBar to position it. A button's step runs
 * the lambda given at its creation, which calls the current zoom handler.
 */
#include "widgets/CZoomSplitWnd.h"

#include "widgets/ScrollGeometry.h"
#include "widgets/WidgetTexts.h"

namespace widgets {

CZoomSplitWnd::CZoomSplitWnd(TimerFactory timers)
    : CSplitWnd(timers), m_timers(timers ? std::move(timers) : QtTimers()) {}

CZoomSplitWnd::~CZoomSplitWnd() = default;

CZoomSplitWnd::Buttons* CZoomSplitWnd::ListOf(Qt::Orientation orientation, int index) {
  auto& lists = orientation == Qt::Horizontal ? m_columnButtons : m_rowButtons;
  const int count = orientation == Qt::Horizontal ? ColumnCount() : RowCount();
  if (index < 0 || index >= count) return nullptr;
  // The lists grow to full length on first use. The counts are fixed after creation, so a returned
  // pointer is not invalidated by a later resize.
  if (int(lists.size()) < count) lists.resize(std::size_t(count));
  return &lists[std::size_t(index)];
}

CZoomBtn* CZoomSplitWnd::AddZoomButton(int row, int column, int orientation, UINT id, std::uint16_t normal,
                                       std::uint16_t pushed, std::uint16_t disabled) {
  if (orientation != kHorizontalButton && orientation != kVerticalButton) return nullptr;
  const Qt::Orientation along = orientation == kHorizontalButton ? Qt::Horizontal : Qt::Vertical;
  // A horizontal button goes by its column and ignores the row; a vertical one goes by its row and
  // ignores the column.
  Buttons* list = HasBars(along) ? ListOf(along, along == Qt::Horizontal ? column : row) : nullptr;
  if (!list) return nullptr;
  auto button = std::make_unique<CZoomBtn>(normal, pushed, disabled, m_timers);
  const QSize size(Metrics().arrow.width(), BarExtent(along));
  // The handler is looked up at each step, so it may be set or replaced after the buttons are
  // added; without one, a step does nothing.
  const auto fire = [this](UINT fired) {
    if (m_zoom) m_zoom(parentWidget(), fired);
  };
  if (!button->Create(this, id, QRect(QPoint(0, 0), size), fire) || !button->SetSize(size.width(), size.height()))
    return nullptr;
  if (m_texts) button->SetToolTipText(QString::fromStdString(m_texts->Text(id)));
  list->push_back(std::move(button));
  RecalcLayout();
  return list->back().get();
}

CZoomBtn* CZoomSplitWnd::ZoomButton(UINT id) const {
  for (const auto* lists : {&m_columnButtons, &m_rowButtons})
    for (const Buttons& buttons : *lists)
      for (const auto& button : buttons)
        if (button->Id() == id) return button.get();
  return nullptr;
}

BOOL CZoomSplitWnd::EnableZoomButton(UINT id, bool enable) {
  CZoomBtn* button = ZoomButton(id);
  if (!button) return FALSE;
  button->setEnabled(enable);
  return TRUE;
}

void CZoomSplitWnd::PlaceBar(Qt::Orientation orientation, int index, const QRect& place) {
  Buttons* buttons = ListOf(orientation, index);
  const int count = buttons ? int(buttons->size()) : 0;
  if (count == 0) {
    CSplitWnd::PlaceBar(orientation, index, place);
    return;
  }
  const bool horizontal = orientation == Qt::Horizontal;
  const int arrow = horizontal ? Metrics().arrow.width() : Metrics().arrow.height();
  const int length = horizontal ? place.width() : place.height();
  const int each = ZoomButtonWidth(count, arrow, length);
  // With a length of 300 and two buttons of 17, the bar gets 266 and the buttons start at 266 and
  // 283. The first one added sits next to the bar, the last one at the far end.
  const int barLength = length - count * each;
  for (int i = 0; i < count; ++i) {
    CZoomBtn& button = *(*buttons)[std::size_t(i)];
    const int at = barLength + i * each;
    const QRect spot = horizontal ? QRect(place.left() + at, place.top(), each, place.height())
                                  : QRect(place.left(), place.top() + at, place.width(), each);
    // SetSize renders three pictures, so it is skipped when just the position changes.
    if (button.size() != spot.size()) button.SetSize(spot.width(), spot.height());
    button.move(spot.topLeft());
  }
  CSplitWnd::PlaceBar(orientation, index,
                      horizontal ? QRect(place.topLeft(), QSize(barLength, place.height()))
                                 : QRect(place.topLeft(), QSize(place.width(), barLength)));
}

} // namespace widgets
