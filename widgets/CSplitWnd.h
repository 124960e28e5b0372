#pragma once
// CSplitWnd: a static splitter of rows x columns of panes (the track views) over QSplitter,
// with the program's own scroll bars: one CHorzScrlBar under each column and one CVertScrlBar
// beside each row, shown as the creation style asks, and a size box in the corner when both
// are. A bar's report goes to every pane of its column (or row) in turn, each starting from
// the same position, so the panes of a column scroll together. The wheel scrolls nothing.
// [UI thread]

#include "widgets/CScrlBar.h"
#include "widgets/ScrollTarget.h"
#include "widgets/WidgetTimers.h"

#include <QWidget>

#include <memory>
#include <vector>

class QSplitter;

namespace widgets {

class CSplitWnd : public QWidget, public ScrollTarget {
 public:
  /// The bits of the creation style that ask for the bars, valued as the platform's.
  static constexpr UINT kHorzScrollStyle = 0x00100000;
  static constexpr UINT kVertScrollStyle = 0x00200000;
  /// The ids of the bars: column c's is kFirstHorzBar + c, row r's kFirstVertBar + r.
  static constexpr UINT kFirstHorzBar = 0xEA00;
  static constexpr UINT kFirstVertBar = 0xEA10;
  static constexpr UINT kSizeBox = 0xEA20;

  explicit CSplitWnd(TimerFactory timers = {});
  ~CSplitWnd() override;

  /// Makes the splitter a child of `parent` with `rows` x `columns` empty places and the bars
  /// `style` asks for. 0 on failure (no parent, no places).
  BOOL CreateStatic(QWidget* parent, int rows, int columns, UINT style, UINT id);
  /// Puts `pane` (taken over) in place (row, column); a pane that is a ScrollTarget gets the
  /// reports of its bars.
  void SetPane(int row, int column, QWidget* pane);
  QWidget* GetPane(int row, int column) const;
  int RowCount() const { return m_rowCount; }
  int ColumnCount() const { return m_columnCount; }
  /// Sets the widths of the columns but the last, which takes what is left (applied once the
  /// splitter is wide enough).
  void SetColumnWidths(const std::vector<int>& widths);
  int ColumnWidth(int column) const;
  /// True while the widths set wait for the room to hold them.
  bool ColumnWidthsPending() const { return !m_wantedWidths.empty(); }

  /// The bar of column `index` (horizontal) or row `index` (vertical); null when not made.
  CScrlBar* ScrollBar(Qt::Orientation orientation, int index) const;
  QWidget* SizeBox() const { return m_sizeBox; }
  bool HasBars(Qt::Orientation orientation) const;
  /// Pins the bar metrics (tests); the style's by default.
  void SetMetrics(const ScrollMetrics& metrics);
  const ScrollMetrics& Metrics() const { return m_metrics; }

  /// The client area less the bars' room at the bottom and right: where the panes are.
  QRect GetInsideRect() const;
  /// Lays the panes and the bars out again.
  virtual void RecalcLayout();

  void OnScrollBar(Qt::Orientation orientation, ScrollCode code, CScrlBar& bar) override;

 protected:
  /// Gives column or row `index`'s bar its place (its whole place by default).
  virtual void PlaceBar(Qt::Orientation orientation, int index, const QRect& place);
  /// The extent of a horizontal bar (its height) or a vertical one (its width).
  int BarExtent(Qt::Orientation orientation) const;

  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSplitter* RowSplitter(int row) const;
  int RowHeight(int row) const;
  void MakeBars(Qt::Orientation orientation, int count);
  void ApplyWantedWidths();

  TimerFactory m_timers;
  ScrollMetrics m_metrics;
  int m_rowCount = 0;
  int m_columnCount = 0;
  bool m_horzBars = false;
  bool m_vertBars = false;
  QSplitter* m_rows = nullptr;
  QWidget* m_sizeBox = nullptr;
  std::vector<int> m_wantedWidths;
  std::vector<std::unique_ptr<CScrlBar>> m_horz;
  std::vector<std::unique_ptr<CScrlBar>> m_vert;
};

} // namespace widgets
