#pragma once
// CTrkColumn: one track parameter as a column of the parameter grid or a cell of the
// current-track panel. It draws a track's value, handles a click (a menu shown through
// ChooseFromColumnMenu, or a switch), opens the one shared in-place edit with an optional
// CColumnSpin, and copies its value between tracks; what the value is and how it changes is
// its ColumnLogic (views/model/columns). A column never writes the song: the host reads a
// track's info, hands it in, and writes it back with CVelmoDoc::SetTrackInfo when an operation
// answers true (copying the value to other tracks with CopyValue).
//
// At most one in-place edit and one spin exist at a time, shared by all columns; every
// operation except GetText and the drawing ones first closes them. When the edit loses the
// focus, its parent receives a ColumnEditEvent (sent at once) and ends the edit with EndEdit
// on the column that opened it. [UI thread]

#include "views/model/columns/ColumnLogic.h"

#include <QEvent>
#include <QRect>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QFont;
class QPainter;
class QWidget;

namespace views {

/// Mode bits of DrawCell and DrawFolderCell.
inline constexpr int kCellFrame = 0x1;    ///< draw the cell's frame
inline constexpr int kCellCurrent = 0x2;  ///< the row is the current track

/// Sent to the in-place edit's parent when the edit loses the focus.
class ColumnEditEvent final : public QEvent {
 public:
  explicit ColumnEditEvent(unsigned editId) : QEvent(EventType()), m_editId(editId) {}
  static QEvent::Type EventType();
  /// The control id the edit was opened with.
  unsigned EditId() const { return m_editId; }

 private:
  unsigned m_editId;
};

class CTrkColumn {
 public:
  /// A column of `logic` (owned), `width` pixels wide.
  CTrkColumn(std::unique_ptr<ColumnLogic> logic, int width);
  /// Closes the in-place edit when this column opened it.
  virtual ~CTrkColumn();
  CTrkColumn(const CTrkColumn&) = delete;
  CTrkColumn& operator=(const CTrkColumn&) = delete;

  /// The title, also the key of the grid's stored column order.
  const std::string& Caption() const { return m_logic->Caption(); }
  /// A click in the grid may be dragged over a band of rows and copied to them.
  bool BandFlag() const { return m_logic->BandFlag(); }
  /// The column reacts to a click on a folder row.
  bool FolderFlag() const { return m_logic->FolderFlag(); }
  /// Pixels; the grid's column width, the panel's cell width.
  int Width() const { return m_width; }
  void SetWidth(int width) { m_width = width; }
  /// The song the column reads (not owned), set by the host after construction.
  void SetSong(song::CVelmoDoc* song) { m_logic->SetSong(song); }
  song::CVelmoDoc* Song() const { return m_logic->Song(); }
  ColumnLogic& Logic() const { return *m_logic; }

  /// The cell text of `info`, bytes in the legacy code page.
  virtual std::string GetText(const song::SongTrackInfo& info) const;
  /// A folder row's cell at (x, y), Width() by `height`: with kCellFrame a line along its
  /// bottom and a 3-D frame; no text.
  virtual void DrawFolderCell(QPainter& painter, int x, int y, int height,
                              const std::vector<song::SongTrackInfo>& infos, int mode);
  /// A track's cell at (x, y), Width() by `height`: with kCellFrame the frame (filled for the
  /// current track, kCellCurrent); the text centred, or left-aligned with an ellipsis when it
  /// does not fit, in the painter's pen colour (white in the current track's frame).
  virtual void DrawCell(QPainter& painter, int x, int y, int height, const song::SongTrackInfo& info, int mode);
  /// A click on a folder row at (x, y) of `window` whose tracks have `infos`: true when
  /// `result`'s value is to be copied to every track of the folder.
  virtual bool OnFolderClick(QWidget* window, int x, int y, const std::vector<song::SongTrackInfo>& infos,
                             song::SongTrackInfo& result);
  /// A click at (x, y) of `window`: the column's menu there, or its switch; true when `info`
  /// changed.
  virtual bool OnClick(QWidget* window, int x, int y, song::SongTrackInfo& info);
  /// Opens the in-place edit over `rect` (pixels of `parent`) with control id `id` and a copy
  /// of `font` (null: the parent's), focused, its whole text selected; a spin column adds a
  /// CColumnSpin with id + 1 at the edit's right edge. False when the column has no edit or
  /// the edit cannot be made.
  virtual bool BeginEdit(QWidget* parent, const QRect& rect, const song::SongTrackInfo& info, unsigned id,
                         const QFont* font);
  /// Ends the edit this column opened: unless Escape was the last key, the text goes into
  /// `info`. True when this column had an edit open (also after Escape); the edit and spin
  /// close in every case.
  virtual bool EndEdit(song::SongTrackInfo& info);
  /// A spin click: the edit shows the text of position + delta.
  virtual void OnSpin(std::int32_t position, std::int32_t delta);
  /// Copies the column's value from `from` into `to`.
  virtual void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to);

  /// Closes the shared in-place edit and spin, whichever column opened them.
  static void CloseEditor();
  /// The open edit's text and its spin's position, for tests and hosts; empty / false when
  /// none is open.
  static bool EditorText(std::string& text);
  static bool SpinPosition(std::int32_t& position);

 protected:
  /// The frame every cell style shares: with kCellCurrent filled in the current track's
  /// colours, else in the folder frame's.
  static void DrawCellFrame(QPainter& painter, const QRect& cell, int mode);
  /// The line along a cell's bottom.
  static void DrawBottomLine(QPainter& painter, const QRect& cell);
  /// The cell's rectangle at (x, y) with `height`.
  QRect CellRect(int x, int y, int height) const { return QRect(x, y, m_width, height); }

 private:
  std::unique_ptr<ColumnLogic> m_logic;
  int m_width;
};

} // namespace views
