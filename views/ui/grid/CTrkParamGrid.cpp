/*
 * Owns the parameter columns, works out where their cells lie against the visible rows, and paints
 * them. Create builds the columns from the stored layout, and the destructor stores their order
 * and widths again. Spans are computed from the present widths on each use, so a move, resize or
 * fit needs just a repaint. Cell rectangles are in content pixels and lose the scroll origin on
 * the way to the window. Song records are read for painting and fitting under a shared song lock.
 */
#include "views/ui/grid/CTrkParamGrid.h"

#include "platform/registry/Profile.h"
#include "shared/pictures/PictureText.h"
#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"
#include "views/model/grid/ColumnProfile.h"
#include "views/ui/columns/CTrkColumn.h"
#include "views/ui/columns/TrackColumnFactory.h"
#include "views/ui/grid/IParamGridHost.h"
#include "widgets/CDragTracker.h"
#include "widgets/CreateUiFont.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cassert>
#include <new>

namespace views {
namespace {

const QColor kCurrentCellFrame(0, 0, 255);
const QColor kBandColour(185, 70, 17);
constexpr int kFontPoints = 9;
constexpr int kSemibold = 600;

} // namespace

CTrkParamGrid::CTrkParamGrid(song::CVelmoDoc& doc, TrackRows& rows, IParamGridHost& host)
    : m_doc(doc), m_rows(rows), m_host(host) {
  SetBackgroundColour(kGround);
}

CTrkParamGrid::~CTrkParamGrid() {
  // Closing an open edit below tells the grid, which then has nothing left to end.
  m_editedColumn = nullptr;
  // No columns means that Create did not run or failed. Writing then would replace the stored
  // layout with an empty one.
  if (m_columns.empty()) return;
  std::vector<ColumnLayoutEntry> layout;
  for (const auto& column : m_columns) layout.push_back({column->Caption(), column->Width()});
  registry::Profile profile;
  WriteColumnLayout(profile, layout);
}

bool CTrkParamGrid::Create(QWidget* parent, int x, int y, int width, int height) {
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    m_currentTrack = m_doc.CurrentTrack();
    std::int32_t index = 0;
    // Rows start at the song's track index 1, so index 1 gives row 0 and index 3 gives row 2.
    // Without a current track the cursor starts on row 0.
    m_currentRow = m_currentTrack && m_doc.GetTrackIndex(m_currentTrack, index) ? index - 1 : 0;
  }
  if (!CreateColumns()) return false;
  // Needs the columns, so it follows CreateColumns. The division rounds down, and the added unit
  // covers the remainder.
  m_host.SetHorizontalRange(static_cast<std::uint32_t>(TotalWidth(ColumnWidths()) / kScrollUnit + 1));
  widgets::CreateUiFont(m_font, kFontPoints, parent, kSemibold, widgets::kJapaneseUiFace, widgets::kOtherUiFace);
  return CreateWithScrollBars(parent, x, y, width, height, kHorzScroll | kVertScroll) != FALSE;
}

bool CTrkParamGrid::CreateColumns() {
  try {
    registry::Profile profile;
    for (const PlacedColumn& place : ReadColumnLayout(profile, kDefaultGridColumns)) {
      std::unique_ptr<CTrkColumn> column = CreateTrackColumn(kDefaultGridColumns[place.defaultIndex].caption, place.width);
      // Every default caption names a column the factory makes.
      assert(column);
      // Joins the path of a failed allocation when assertions are compiled out, so a null column
      // never enters the list.
      if (!column) throw std::bad_alloc();
      column->SetSong(&m_doc);
      m_columns.push_back(std::move(column));
    }
  } catch (const std::bad_alloc&) {
    // Drops the columns made so far; otherwise the destructor would store a partial layout.
    m_columns.clear();
    return false;
  }
  return true;
}

std::vector<std::int32_t> CTrkParamGrid::ColumnWidths() const {
  std::vector<std::int32_t> widths;
  widths.reserve(m_columns.size());
  for (const auto& column : m_columns) widths.push_back(column->Width());
  return widths;
}

void CTrkParamGrid::MoveColumn(std::int32_t from, std::int32_t to) {
  // A refused move leaves the order as it was and needs no repaint.
  if (!MoveToIndex(m_columns, from, to)) return;
  update();
}

void CTrkParamGrid::ResizeColumn(std::int32_t index, std::int32_t delta) {
  if (index < 0 || index >= ColumnCount()) return;
  CTrkColumn& column = Column(index);
  column.SetWidth(ResizedColumnWidth(column.Width(), delta));
  update();
}

void CTrkParamGrid::FitColumn(std::int32_t index) {
  if (index < 0 || index >= ColumnCount()) return;
  CTrkColumn& column = Column(index);
  const QFontMetrics metrics(m_font);
  // The room is added to the caption and to each text alike: with an average character of 6
  // pixels, a text of 50 asks for a width of 62.
  const int room = 2 * metrics.averageCharWidth();
  int width = metrics.horizontalAdvance(pictures::TextFromLegacy(column.Caption().c_str())) + room;
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    // Index 0 is left out, as in Create, where the first row belongs to index 1. The lock is held
    // over the whole loop so that the count and the positions belong to the same track list.
    for (std::int32_t i = 1; i < static_cast<std::int32_t>(m_doc.GetTrackCount()); ++i) {
      song::SongTrackInfo info;
      // A track whose record cannot be read does not affect the width.
      if (!m_doc.GetTrackInfo(m_doc.FindTrackPosition(i), info)) continue;
      width = std::max(width, metrics.horizontalAdvance(pictures::TextFromLegacy(column.GetText(info).c_str())) + room);
    }
  }
  column.SetWidth(std::clamp(width, kMinColumnWidth, kMaxColumnWidth));
  update();
}

// The member hides the free function of the same name, so the namespace has to be written out.
std::int32_t CTrkParamGrid::ColumnIndexAt(std::int32_t x) const { return views::ColumnIndexAt(ColumnWidths(), x); }

QRect CTrkParamGrid::CellRect(std::int32_t x, std::int32_t y) const {
  const ColumnSpan columns = SpanOfColumn(ColumnWidths(), ColumnIndexAt(x));
  // Equal edges mean that no column lies at x. Callers get an empty rectangle, which UpdateContent
  // ignores.
  if (columns.left == columns.right) return {};
  const RowSpan row = m_rows.RowSpanAtY(y);
  return QRect(columns.left, row.top, columns.right - columns.left, row.bottom - row.top);
}

QRect CTrkParamGrid::CellOf(std::int32_t column, std::int32_t row) const {
  const ColumnSpan columns = SpanOfColumn(ColumnWidths(), column);
  // The cursor can point at a row that has since gone, for example after a folder closes. The
  // empty result then stops Draw from framing it.
  if (columns.left == columns.right || row < 0 || row >= m_rows.VisibleRowCount()) return {};
  const RowSpan span = m_rows.SpanOfRow(row);
  return QRect(columns.left, span.top, columns.right - columns.left, span.bottom - span.top);
}

std::int32_t CTrkParamGrid::NextFreeFolderNumber() const { return m_host.NextFreeFolderNumber(); }

CTrkObj* CTrkParamGrid::CurrentEntry() const { return m_rows.EntryAtRow(m_currentRow); }

void CTrkParamGrid::Draw(QPainter& painter, const QRect& clip) {
  painter.setFont(m_font);
  const QPoint origin = GetScrollOrigin();
  {
    // Held for the whole walk, because DrawRow reads records and the song's current track without
    // taking the lock itself.
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    m_rows.ForEachVisible([&](CTrkObj& row, std::int32_t, std::int32_t top) {
      const std::int32_t y = top - origin.y();
      // Returning false ends the walk, since rows further down start lower still.
      if (y > clip.bottom()) return false;
      if (y + row.Height() > clip.top()) DrawRow(painter, clip, row, y);
      return true;
    });
  }
  // Drawn after the rows, whose cells would otherwise paint over the frame.
  const QRect current = CellOf(m_currentColumn, m_currentRow).translated(-origin);
  if (!current.isEmpty()) {
    painter.setPen(kCurrentCellFrame);
    painter.setBrush(Qt::NoBrush);
    // An outline covers one pixel more than its rectangle to the right and below. A cell 80 wide
    // is therefore drawn with 79 and stays inside its own pixels.
    painter.drawRect(current.adjusted(0, 0, -1, -1));
  }
  if (!m_bandRect.isEmpty()) {
    // Inverted, so the band shows on every cell style.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(m_bandRect.translated(-origin), kBandColour);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
}

// The caller holds the song lock. A folder row passes the records of its tracks to each column, a
// track row passes its one record; a track that cannot be read leaves the row unpainted. Folder
// rows never get the current mark.
void CTrkParamGrid::DrawRow(QPainter& painter, const QRect& clip, const CTrkObj& row, std::int32_t top) {
  std::vector<song::SongTrackInfo> infos;
  int mode = kCellFrame;
  if (row.IsFolder()) {
    infos = ReadTrackInfos(m_doc, FolderTracks(row));
  } else {
    song::SongTrackInfo info;
    if (!m_doc.GetTrackInfo(row.Track(), info)) return;
    infos.push_back(std::move(info));
    if (row.Track() == m_doc.CurrentTrack()) mode |= kCellCurrent;
  }
  int x = -GetScrollOrigin().x();
  for (const auto& column : m_columns) {
    const int right = x + column->Width();
    if (x > clip.right()) break;
    if (right > clip.left()) {
      painter.setPen(Qt::black);
      if (row.IsFolder()) column->DrawFolderCell(painter, x, top, row.Height(), infos, mode);
      else column->DrawCell(painter, x, top, row.Height(), infos.front(), mode);
    }
    // Advances for skipped columns too, since the next column's place depends on it.
    x = right;
  }
}

void CTrkParamGrid::UpdateContent(const QRect& content) {
  if (!content.isEmpty()) update(content.translated(-GetScrollOrigin()));
}

void CTrkParamGrid::UpdateRow(std::int32_t row) {
  if (row < 0 || row >= m_rows.VisibleRowCount()) return;
  const RowSpan span = m_rows.SpanOfRow(row);
  // Covers the full window width, so it erases the current cell's frame whichever column it was
  // in.
  update(QRect(0, span.top - GetScrollOrigin().y(), width(), span.bottom - span.top));
}

QRect CTrkParamGrid::EditRect(std::int32_t column, std::int32_t row) const {
  // Clipping keeps the edit inside the window; a cell half scrolled out gets an edit over its
  // visible part.
  return CellOf(column, row).translated(-GetScrollOrigin()).intersected(rect());
}

} // namespace views
