#pragma once
// CTrkParamGrid: the parameter cells of the song window: one row per visible row of the
// parameter view, one column per track column (views/ui/columns). A cell shows one setting of
// one track; a click or an in-place edit changes the track's record, and a click in a column
// with the band flag can be dragged over a band of rows, which all take the clicked value. A
// click on a folder row reaches every track of the folder. Records are written with
// CVelmoDoc::SetTrackInfo, which broadcasts each change and records no undo step.
//
// The column order and widths are read from the profile ("Track View Setup") when the grid is
// made and written back when it goes. The grid scrolls with the song window's panes: its
// horizontal and vertical scrolls go through the parameter view (IParamGridHost).
// [UI thread]

#include "song/PosList.h"
#include "song/SongInfo.h"
#include "views/model/grid/ColumnStrip.h"
#include "views/model/grid/GridBand.h"
#include "views/ui/columns/IColumnHostWindow.h"
#include "widgets/CRollWnd.h"

#include <QFont>

#include <cstdint>
#include <memory>
#include <vector>

namespace song {
class CVelmoDoc;
}
namespace widgets {
class CDragTracker;
}

namespace views {

class CTrkColumn;
class CTrkObj;
class IParamGridHost;
class TrackRows;

class CTrkParamGrid final : public widgets::CRollWnd, public IColumnHostWindow {
 public:
  /// The commands the main frame routes to the grid.
  enum Command : std::uint16_t { kCursorLeft = 50002, kCursorRight = 50003, kEditAtCursor = 50004 };
  /// The id of the in-place edit the grid opens.
  static constexpr unsigned kEditId = 101;
  /// The pane's ground.
  static inline const QColor kGround{185, 185, 196};

  /// A grid over `rows` of `doc`, scrolled through `host`; all three outlive it.
  CTrkParamGrid(song::CVelmoDoc& doc, TrackRows& rows, IParamGridHost& host);
  /// Writes the column layout to the profile.
  ~CTrkParamGrid() override;

  /// Makes the columns in the stored order, the font and the horizontal scroll range, and
  /// shows the grid as a child of `parent` at (x, y), `width` (plus a bar's room) x `height`.
  /// False when a column cannot be made (no column is kept then).
  bool Create(QWidget* parent, int x, int y, int width, int height);

  // ---- Columns ------------------------------------------------------------------------------
  std::int32_t ColumnCount() const { return static_cast<std::int32_t>(m_columns.size()); }
  CTrkColumn& Column(std::int32_t index) const { return *m_columns[static_cast<std::size_t>(index)]; }
  std::vector<std::int32_t> ColumnWidths() const;
  /// Moves column `from` to stand at `to` (outside the columns: at the end); nothing for a bad
  /// `from`. Repaints.
  void MoveColumn(std::int32_t from, std::int32_t to);
  /// Adds `delta` to a column's width, never below 10; nothing for a bad index. Repaints.
  void ResizeColumn(std::int32_t index, std::int32_t delta);
  /// Makes a column as wide as the widest of its texts over all tracks and its caption, each
  /// with two average characters of room, at least 10. Repaints.
  void FitColumn(std::int32_t index);
  /// The column at content x; -1 when none.
  std::int32_t ColumnIndexAt(std::int32_t x) const;
  /// The cell at content (x, y) in content pixels: its column's span by its row's span; empty
  /// when x lies on no column.
  QRect CellRect(std::int32_t x, std::int32_t y) const;
  /// The cell of column `column` and visible row `row`, content pixels.
  QRect CellOf(std::int32_t column, std::int32_t row) const;

  // ---- Current cell -------------------------------------------------------------------------
  std::int32_t CurrentColumn() const { return m_currentColumn; }
  std::int32_t CurrentRow() const { return m_currentRow; }
  song::Position CurrentTrack() const { return m_currentTrack; }
  /// The row entry of the current row; null when there is none.
  CTrkObj* CurrentEntry() const;
  /// Takes the song's current track and its row as the current cell's, and scrolls it into
  /// view.
  void RefindCurrentTrack();
  /// With `scroll`, brings the current row into view through the host; repaints the row.
  void ShowCurrentRow(bool scroll);
  /// Cursor left, cursor right, or edit at the cursor.
  void MoveCursor(std::uint16_t command);
  /// Opens the current cell's in-place edit, or handles a click on it when it has none.
  void EditCurrentCell();

  // ---- State shown while a click runs -------------------------------------------------------
  /// The band drawn inverted while a band drag runs, content pixels; empty otherwise.
  const QRect& BandRect() const { return m_bandRect; }
  /// The column whose edit is open; null when none is.
  CTrkColumn* EditedColumn() const { return m_editedColumn; }
  const QFont& GridFont() const { return m_font; }

  /// The parameter view's next free folder number, for the "Type" column's "Folder".
  std::int32_t NextFreeFolderNumber() const override;

 protected:
  void Draw(QPainter& painter, const QRect& clip) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  /// The columns in the stored order; false (none kept) when one cannot be made.
  bool CreateColumns();
  void DrawRow(QPainter& painter, const QRect& clip, const CTrkObj& row, std::int32_t top);
  /// Repaints a content rectangle.
  void UpdateContent(const QRect& content);
  void UpdateRow(std::int32_t row);
  /// The window rectangle of a cell, clipped to the client area.
  QRect EditRect(std::int32_t column, std::int32_t row) const;

  /// The rest of a click once the band is known: the column's click on the anchor row, copied
  /// to every track of the band, or its folder click.
  void FinishClick(CTrkColumn& column, QPoint at);
  void ApplyFolderClick(const CTrkObj& folder, CTrkColumn& column, QPoint at);
  /// Extends the band from the anchor row to the row at window y.
  void ExtendBand(std::int32_t y);
  void EraseBand();
  /// The edit lost the focus: the edited column ends it on the anchor row's track.
  void OnEditKillFocus();
  /// Writes `changed`'s value of `column` into each of `tracks`.
  void CopyToTracks(CTrkColumn& column, const song::SongTrackInfo& changed,
                    const std::vector<song::Position>& tracks);

  song::CVelmoDoc& m_doc;
  TrackRows& m_rows;
  IParamGridHost& m_host;
  QFont m_font;
  std::vector<std::unique_ptr<CTrkColumn>> m_columns;
  CTrkColumn* m_editedColumn = nullptr;
  std::int32_t m_anchorRow = 0;
  RowBand m_band;
  QRect m_bandRect;  ///< content pixels
  std::int32_t m_currentColumn = 0;
  std::int32_t m_currentRow = 0;
  song::Position m_currentTrack = nullptr;
  std::unique_ptr<widgets::CDragTracker> m_tracker;
};

} // namespace views
