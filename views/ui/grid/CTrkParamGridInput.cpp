// The grid's clicks, band drags, in-place edits and cursor commands.
#include "views/ui/grid/CTrkParamGrid.h"

#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"
#include "views/ui/columns/CTrkColumn.h"
#include "views/ui/grid/IParamGridHost.h"
#include "widgets/CDragTracker.h"
#include "widgets/ScrollTarget.h"

#include <QMouseEvent>

#include <cstdlib>
#include <utility>

namespace views {
namespace {

/// The scroll code that moves to the thumb's position.
constexpr int kThumbPosition = 4;

} // namespace

// Moves the cursor to the pressed cell, then runs the column's click. A column without the band
// flag gets it at once; with the flag, the click waits until the drag ends and the band is known.
void CTrkParamGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    widgets::CRollWnd::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const QPoint at = event->position().toPoint();
  const QPoint content = at + GetScrollOrigin();
  const std::int32_t row = m_rows.RowAtY(content.y(), false);
  if (row < 0) return;
  m_anchorRow = row;
  // Marks the old row while m_currentRow still names it. Painting comes later, so when only the
  // column changes this one repaint also shows the frame in its new place.
  UpdateRow(m_currentRow);
  const std::int32_t column = ColumnIndexAt(content.x());
  // A click right of the last column keeps the cursor's column.
  if (column >= 0) m_currentColumn = column;
  if (row != m_currentRow) {
    m_currentRow = row;
    m_currentTrack = m_rows.TrackAtRow(row);
    ShowCurrentRow(true);
  }
  if (column < 0) return;
  // Starts as the pressed row alone, so a click without a drag changes just that row.
  m_band = {row, row};
  CTrkColumn& clicked = Column(column);
  if (!clicked.BandFlag()) {
    FinishClick(clicked, at);
    return;
  }
  m_bandRect = CellOf(column, row);
  UpdateContent(m_bandRect);
  m_tracker = std::make_unique<widgets::CDragTracker>(
      this, rect(), widgets::CDragTracker::kUp | widgets::CDragTracker::kDown,
      [this](UINT outside) {
        // Leaving the window above scrolls one line up, otherwise one line down.
        m_host.ForwardVScroll(outside & widgets::CDragTracker::kUp ? widgets::kLineUp : widgets::kLineDown, 0);
      },
      [this](int, int y) { ExtendBand(y); });
  // The columns stay as they are while the mouse is held, so the clicked one outlives the drag.
  m_tracker->TrackFrom(0, 0, [this, &clicked](int result, QPoint cursor) {
    // Any result but 1 drops the band, and no record is written.
    if (result != 1) {
      EraseBand();
      return;
    }
    FinishClick(clicked, cursor);
  });
}

void CTrkParamGrid::ExtendBand(std::int32_t y) {
  // The scroll origin is read on each call, so the band keeps up when the grid scrolls beneath the
  // pointer.
  const std::int32_t row = m_rows.RowAtY(y + GetScrollOrigin().y(), true);
  if (row < 0) return;
  // The band has its upper row first, whichever way the drag goes: from anchor row 5 up to row 2
  // it is 2 to 5. The rectangle below relies on this order for its height.
  m_band = BandBetween(m_anchorRow, row);
  const QRect old = m_bandRect;
  const RowSpan first = m_rows.SpanOfRow(m_band.first);
  const RowSpan last = m_rows.SpanOfRow(m_band.last);
  m_bandRect = QRect(old.left(), first.top, old.width(), last.bottom - first.top);
  // The old area is repainted as well, or rows that a shrinking band leaves would stay inverted.
  UpdateContent(old);
  UpdateContent(m_bandRect);
}

void CTrkParamGrid::EraseBand() {
  // The member is emptied before the repaint is asked for. A second call finds an empty rectangle
  // and does nothing, so FinishClick can call this on each path.
  UpdateContent(std::exchange(m_bandRect, QRect()));
}

void CTrkParamGrid::FinishClick(CTrkColumn& column, QPoint at) {
  m_editedColumn = &column;
  const CTrkObj* entry = m_rows.EntryAtRow(m_anchorRow);
  if (entry && entry->IsFolder()) {
    ApplyFolderClick(*entry, column, at);
  } else if (entry) {
    song::SongTrackInfo info;
    bool read = false;
    {
      // The lock ends with this block, before OnClick, which may open a menu; the song is not kept
      // locked while the user chooses.
      song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
      read = m_doc.GetTrackInfo(entry->Track(), info);
    }
    const bool changed = read && column.OnClick(this, at.x(), at.y(), info);
    EraseBand();
    // OnClick changes just the local record. The anchor row's own track is written here too,
    // because the band includes it.
    if (changed) CopyToTracks(column, info, BandTracks(m_rows, m_band));
  }
  EraseBand();
  m_editedColumn = nullptr;
}

// Works on the tracks of the folder and ignores the band. A column without the folder flag, or an
// empty folder, changes nothing.
void CTrkParamGrid::ApplyFolderClick(const CTrkObj& folder, CTrkColumn& column, QPoint at) {
  if (!column.FolderFlag()) return;
  const std::vector<song::Position> tracks = FolderTracks(folder);
  if (tracks.empty()) return;
  // Held from reading the records until they are written, so no other change comes between the
  // two.
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  song::SongTrackInfo result;
  if (column.OnFolderClick(this, at.x(), at.y(), ReadTrackInfos(m_doc, tracks), result))
    CopyToTracks(column, result, tracks);
}

void CTrkParamGrid::CopyToTracks(CTrkColumn& column, const song::SongTrackInfo& changed,
                                 const std::vector<song::Position>& tracks) {
  // CopyValue moves just this column's setting, so each track keeps its other settings.
  ChangeTracks(m_doc, tracks, [&](song::SongTrackInfo& info) { column.CopyValue(changed, info); });
}

void CTrkParamGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint content = event->position().toPoint() + GetScrollOrigin();
  // Remembered because OnEditKillFocus finds the track to write through the anchor row.
  m_anchorRow = m_rows.RowAtY(content.y(), true);
  const song::Position track = m_rows.TrackAtRow(m_anchorRow);
  const std::int32_t column = ColumnIndexAt(content.x());
  if (!track || column < 0) return;
  song::SongTrackInfo info;
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    if (!m_doc.GetTrackInfo(track, info)) return;
  }
  // Qt's own handling would take the double click for a second press, which closes the edit.
  m_editedColumn = &Column(column);
  // The column is set before the edit opens, since OnEditKillFocus does nothing without it, and is
  // cleared again when the column has no edit.
  if (!m_editedColumn->BeginEdit(this, EditRect(column, m_anchorRow), info, kEditId, &m_font)) m_editedColumn = nullptr;
}

bool CTrkParamGrid::event(QEvent* event) {
  if (event->type() == ColumnEditEvent::EventType() && static_cast<ColumnEditEvent*>(event)->EditId() == kEditId) {
    OnEditKillFocus();
    return true;
  }
  return widgets::CRollWnd::event(event);
}

// Taking the column out first makes a second notice, such as one raised while the edit closes,
// return at once.
void CTrkParamGrid::OnEditKillFocus() {
  CTrkColumn* column = std::exchange(m_editedColumn, nullptr);
  if (!column) return;
  const song::Position track = m_rows.TrackAtRow(m_anchorRow);
  if (!track) {
    // The row went while the edit was open: nothing to write the text to.
    CTrkColumn::CloseEditor();
    return;
  }
  // One exclusive hold spans the read, the end of the edit and the write, so the text goes into a
  // record that is still up to date.
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  song::SongTrackInfo info;
  if (!m_doc.GetTrackInfo(track, info)) {
    CTrkColumn::CloseEditor();
    return;
  }
  if (column->EndEdit(info)) CopyToTracks(*column, info, {track});
}

void CTrkParamGrid::RefindCurrentTrack() {
  update();
  std::int32_t row = -1;
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    m_currentTrack = m_doc.CurrentTrack();
    row = m_rows.RowOfTrack(m_currentTrack);
  }
  // When no row shows the song's current track, m_currentTrack has changed but the cursor stays on
  // its old row.
  if (row < 0) return;
  m_currentRow = row;
  // Called after the lock is released, as it scrolls through the host.
  ShowCurrentRow(true);
}

void CTrkParamGrid::ShowCurrentRow(bool scroll) {
  if (m_currentRow < 0 || m_currentRow >= m_rows.VisibleRowCount()) return;
  const RowSpan span = m_rows.SpanOfRow(m_currentRow);
  if (scroll) {
    if (span.top < GetScrollOrigin().y()) {
      // The position is in scroll units and rounds down, so the view stops at or just above the
      // row's top and never cuts it off.
      m_host.ForwardVScroll(kThumbPosition, span.top / kScrollUnit);
    } else {
      // One line at a time until the row's bottom shows; a step that moves nothing (the end of
      // the range) ends the walk.
      while (span.bottom > GetScrollOrigin().y() + height()) {
        const int before = GetScrollOrigin().y();
        m_host.ForwardVScroll(widgets::kLineDown, 0);
        if (GetScrollOrigin().y() == before) break;
      }
    }
  }
  // Comes after the scrolling, because UpdateRow places the row by the present scroll origin.
  UpdateRow(m_currentRow);
}

void CTrkParamGrid::MoveCursor(std::uint16_t command) {
  switch (command) {
    case kCursorLeft:
      if (m_currentColumn <= 0) return;
      // The old cell is marked before the index changes and the new one after the switch; together
      // they move the frame.
      UpdateContent(CellOf(m_currentColumn, m_currentRow));
      --m_currentColumn;
      break;
    case kCursorRight:
      if (m_currentColumn >= ColumnCount() - 1) return;
      UpdateContent(CellOf(m_currentColumn, m_currentRow));
      ++m_currentColumn;
      break;
    case kEditAtCursor: EditCurrentCell(); return;
    default: return;
  }
  UpdateContent(CellOf(m_currentColumn, m_currentRow));
  const ColumnSpan span = SpanOfColumn(ColumnWidths(), m_currentColumn);
  // The sign gives the direction and the size gives the number of steps: -2 sends two steps to the
  // left. The scroll bar's extent is taken off because the window's width includes it.
  const std::int32_t scrolls = LineScrollsToShow(span, GetScrollOrigin().x(), width() - ScrollBarExtent());
  for (std::int32_t i = 0; i < std::abs(scrolls); ++i)
    m_host.ScrollHorz(scrolls < 0 ? widgets::kLineUp : widgets::kLineDown);
}

void CTrkParamGrid::EditCurrentCell() {
  const song::Position track = m_rows.TrackAtRow(m_currentRow);
  if (!track || m_currentColumn < 0 || m_currentColumn >= ColumnCount()) return;
  CTrkColumn& column = Column(m_currentColumn);
  song::SongTrackInfo info;
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    if (!m_doc.GetTrackInfo(track, info)) return;
  }
  m_editedColumn = &column;
  if (column.BeginEdit(this, EditRect(m_currentColumn, m_currentRow), info, kEditId, &m_font)) {
    // Set once the edit is open, so that its text goes to this row and not to the one last
    // clicked.
    m_anchorRow = m_currentRow;
    return;
  }
  // A column without an edit takes a click at the cell's corner (window pixels, where its menu
  // opens).
  const QPoint corner = CellOf(m_currentColumn, m_currentRow).topLeft() - GetScrollOrigin();
  if (column.OnClick(this, corner.x(), corner.y(), info)) {
    // A click from the keyboard has no band and writes to the current track alone.
    CopyToTracks(column, info, {track});
    m_anchorRow = m_currentRow;
  }
  m_editedColumn = nullptr;
}

} // namespace views
