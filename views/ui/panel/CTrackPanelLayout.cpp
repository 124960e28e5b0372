/*
 * Pairs each cell place with a column object at the same index, so one index found by a hit test
 * serves both the rectangle and the column. Draws, clicks and double clicks all go through that
 * pairing, and the columns do the painting, the lists and the edits. The cells are held as a span,
 * so the array behind them must outlive the layout.
 */
#include "views/ui/panel/CTrackPanelLayout.h"

#include "views/ui/columns/CTrkColumn.h"
#include "views/ui/columns/CVoiceColumn.h"
#include "views/ui/panel/CTrackPanel.h"
#include "views/ui/panel/PanelColumns.h"
#include "views/ui/panel/PanelRect.h"

#include <QPainter>


namespace views {

CTrackPanelLayout::CTrackPanelLayout(std::span<const PanelCellPlace> cells, song::CVelmoDoc& doc) : m_cells(cells) {
  for (const PanelCellPlace& cell : cells) {
    std::unique_ptr<CTrkColumn> column = MakePanelColumn(cell.column, cell.width);
    column->SetSong(&doc);
    // The vector keeps ownership; this pointer survives its growth, as only the unique_ptr moves.
    if (cell.column == PanelColumn::Voice) m_voice = static_cast<CVoiceColumn*>(column.get());
    m_columns.push_back(std::move(column));
  }
}

// Defined here because deleting the columns needs the complete CTrkColumn, which the header only
// declares.
CTrackPanelLayout::~CTrackPanelLayout() = default;

void CTrackPanelLayout::Draw(QPainter& painter, const QRect& clip, const song::SongTrackInfo& info) {
  const QPen text = painter.pen();
  for (std::size_t i = 0; i < m_cells.size(); ++i) {
    const QRect value = PanelRect(m_cells[i].value);
    if (!value.intersects(clip)) continue;
    // Each column starts from the caller's pen, whatever the one before it left set.
    painter.setPen(text);
    m_columns[i]->DrawCell(painter, value.left(), value.top(), value.height(), info, 0);
  }
}

bool CTrackPanelLayout::Click(CTrackPanel& panel, int x, int y, song::SongTrackInfo& info) {
  const std::int32_t cell = CellAtClick(m_cells, x, y);
  if (cell < 0) return false;
  const PanelCellPlace& place = m_cells[static_cast<std::size_t>(cell)];
  const QRect click = PanelRect(place.click);
  // The pressed arrow shows while the column's list is open.
  if (place.dropDown) panel.ShowPressedArrow(QRect(click.topLeft(), click.size()));
  const bool changed = m_columns[static_cast<std::size_t>(cell)]->OnClick(&panel, x, y, info);
  // update() only queues the paint, so the value is redrawn after this handler returns.
  panel.update(PanelRect(place.value));
  if (place.dropDown) panel.ClearPressedArrow();
  return changed;
}

CTrkColumn* CTrackPanelLayout::DoubleClick(CTrackPanel& panel, int x, int y, const song::SongTrackInfo& info,
                                           const QFont* font) {
  const PanelEditTarget target = CellAtDoubleClick(m_cells, x, y);
  if (target.cell < 0) return nullptr;
  CTrkColumn& column = *m_columns[static_cast<std::size_t>(target.cell)];
  return column.BeginEdit(&panel, PanelRect(target.rect), info, CTrackPanel::kEditId, font) ? &column : nullptr;
}

QRect CTrackPanelLayout::ValueRectOf(PanelColumn column) const {
  for (const PanelCellPlace& cell : m_cells)
    if (cell.column == column) return PanelRect(cell.value);
  return {};
}

} // namespace views
