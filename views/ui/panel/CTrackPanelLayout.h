#pragma once
// CTrackPanelLayout: the cells of the current-track panel for one kind of track: a track column
// (views/ui/columns) at each of the layout's fixed places (views/model/grid/TrackPanelCells).
// It draws the cells, hands a click to the column whose click rectangle holds it (showing a
// drop-down cell's arrow pressed while the column's list is open), and opens a column's
// in-place edit on a double click. [UI thread]

#include "song/SongInfo.h"
#include "views/model/grid/TrackPanelCells.h"

#include <QRect>

#include <memory>
#include <span>
#include <vector>

class QFont;
class QPainter;

namespace song {
class CVelmoDoc;
}

namespace views {

class CTrackPanel;
class CTrkColumn;
class CVoiceColumn;

class CTrackPanelLayout {
 public:
  /// The layout of `cells`, each with its column made for the song `doc` (not owned). Throws
  /// std::bad_alloc.
  CTrackPanelLayout(std::span<const PanelCellPlace> cells, song::CVelmoDoc& doc);
  ~CTrackPanelLayout();
  CTrackPanelLayout(const CTrackPanelLayout&) = delete;
  CTrackPanelLayout& operator=(const CTrackPanelLayout&) = delete;

  /// Every cell whose value rectangle meets `clip` draws `info` there (no frame).
  void Draw(QPainter& painter, const QRect& clip, const song::SongTrackInfo& info);
  /// A click at (x, y) of `panel`: the column of the first cell whose click rectangle holds it
  /// decides; true when it changed `info`. False when no cell holds the point.
  bool Click(CTrackPanel& panel, int x, int y, song::SongTrackInfo& info);
  /// A double click: the first cell whose click or value rectangle holds the point opens its
  /// in-place edit over that rectangle (id 101, `font`); the column, or null when none opened.
  CTrkColumn* DoubleClick(CTrackPanel& panel, int x, int y, const song::SongTrackInfo& info, const QFont* font);

  std::span<const PanelCellPlace> Cells() const { return m_cells; }
  CTrkColumn* ColumnOfCell(std::size_t cell) const { return m_columns[cell].get(); }
  /// The layout's Voice column; null for a layout without one.
  CVoiceColumn* VoiceColumn() const { return m_voice; }
  /// The value rectangle of the first cell showing `column`; empty when none does.
  QRect ValueRectOf(PanelColumn column) const;

 private:
  std::span<const PanelCellPlace> m_cells;
  std::vector<std::unique_ptr<CTrkColumn>> m_columns;
  CVoiceColumn* m_voice = nullptr;
};

} // namespace views
