#pragma once
// CTrkBlkPane: the block pane of the track view: every track a band level with its row of the
// parameter view, every block a framed box over its time range with its name and a miniature
// of its notes or one controller or pitch-bend curve, measure lines behind, the position line
// and the selection range over all. It follows the song through CBlockPaneRefresh: the
// notifications queue records and post the refresh message to the pane (0x46B), whose handler
// applies them and repaints the area collected, once per burst. [UI thread]

#include "platform/sys/MessageTarget.h"
#include "views/model/CBlockPaneRefresh.h"
#include "views/ui/CEditRollWnd.h"
#include "views/ui/PaneTools.h"
#include "views/ui/PickTool.h"
#include "views/ui/clipboard/CSongDropTarget.h"

#include <QFont>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "views/ui/controls/CInPlaceEdit.h"

namespace widgets {
class CDragTracker;
}

namespace views {

class BlockPanePainter;
class ITrackViewFrame;
class TrackRows;

/// The block pane's own refresh message.
inline constexpr UINT kMsgBlockPaneRefresh = sys::WM_USER + 107;
/// The status-bar pane that shows the position under the mouse.
inline constexpr int kPositionStatusPane = 3;

/// The track view as the pane's owner.
class IBlockPaneOwner {
 public:
  virtual ~IBlockPaneOwner() = default;
  /// The song's length may have changed.
  virtual void UpdateHorizontalRange() = 0;
  /// The row and tick of a context-menu action (-1, -1: none).
  virtual void SetContext(std::int32_t row, std::int32_t tick) = 0;
  /// The rows were rebuilt from the song.
  virtual void RowsRebuilt() = 0;
};

/// Undo step names of the pane's edits.
inline constexpr const char* kInsertBlockStep = "Insert Block";
inline constexpr const char* kDeleteBlockStep = "Delete Block";
inline constexpr const char* kDivideBlockStep = "Divide Block";
inline constexpr const char* kConnectBlockStep = "Connect Block";
/// The rename edit's id.
inline constexpr UINT kRenameEditId = 119;

/// Runs a drag of `data` from `source`; the action the drop answered.
using DragRunner = std::function<Qt::DropAction(QWidget* source, std::unique_ptr<QMimeData> data)>;

class CTrkBlkPane final : public CEditRollWnd,
                          public song::ISongObserver,
                          private IBlockPaneHost,
                          public IToolPane,
                          public ISongDropHandler {
 public:
  /// Reads the grid, background and scroll lock from the "Settings" profile section.
  CTrkBlkPane(CBlkDoc* blockDoc, song::CVelmoDoc& song, TrackRows& rows, IBlockPaneOwner& owner,
              ITrackViewFrame* frame, QWidget* parent = nullptr);
  /// Ends a running audition and writes the settings back.
  ~CTrkBlkPane() override;

  /// The notification handler; 0.
  int OnSongChanged(const tagMPMSG& message);
  /// The track view's relay hands every song notification here.
  void OnSongMessage(const tagMPMSG& message) override { OnSongChanged(message); }
  /// Selects the arrow tool through the block document and builds every track's entries.
  void RebuildAll();
  /// A frame tool command (0 arrow .. 5 audition) as the block document's tool message.
  void ForwardSnappedPosition(int command);
  /// Empties the drawing cache and repaints (after a row height change).
  void ResetPaneCache();
  /// A new background colour, repainted.
  void SetHighlightAndRedraw(COLORREF colour);

  void SetTicksPerPixel(std::uint16_t ticksPerPixel) override;
  void SetPosition(std::int32_t tick) override;
  void SelectRange(int x, int y, int mode) override;
  void ScrollContents(int dx, int dy) override;

  // ---- Editing (client coordinates) ----------------------------------------------------------
  std::optional<BlockHit> HitTest(DWORD flags, int x, int y) override;
  void SelectItem(const BlockHit& hit, DWORD flags) override;
  void DeselectAll() override;
  void InsertAt(int x, int y) override;
  /// Where a point of the pane (client coordinates) lies: the track under it (null below the
  /// last track) and its tick snapped to the grid.
  struct Place {
    song::Position track;
    std::int32_t tick;
  };
  Place PlaceAt(int x, int y) const;
  bool ItemAction(const BlockHit& hit) override;
  bool DeleteSelection() override;
  bool DivideAt(int x) override;
  bool ConnectSelected() override;
  /// Opens the rename edit over the first selected block, its name all selected.
  void BeginRename();
  /// Takes the edit's text as the block's name unless Esc ended it; closes the edit.
  void EndRename();
  CInPlaceEdit* RenameEdit() const { return m_rename; }
  /// How an audio track's pencil asks for a wave file: the path chosen, empty for none.
  void SetWaveFileChooser(std::function<std::wstring()> choose) { m_chooseWave = std::move(choose); }
  /// Imports files on the track at the tick (the track view's audio import).
  void SetAudioImporter(std::function<void(const std::wstring&, std::int32_t, song::Position)> import) {
    m_importAudio = std::move(import);
  }

  // ---- Clipboard and drag and drop -------------------------------------------------------------
  /// The selection (with `hit`: a drag of blocks with that block under the mouse; without: a
  /// copy, with the master track's selected events) as song data; null when nothing is
  /// selected.
  com::ComPtr<IStorage> MakeStorage(const BlockHit* hit);
  /// The same offered in the song's clipboard format, for a drag.
  std::unique_ptr<QMimeData> MakeDataSource(const BlockHit* hit);
  /// True when the storage holds blocks or events.
  bool CanAcceptData(IStorage* storage) const;
  /// Places the song data at `tick` and `row` (-1: the rows it came from) with `effect` (0: a
  /// paste); false when it holds nothing to place or the edit failed (nothing changed).
  bool Drop(IStorage* storage, DWORD effect, std::int32_t tick, std::int32_t row,
            DWORD keyState = 0);
  DWORD OnDragEnter(const QMimeData& data, DWORD keyState, QPoint point) override;
  DWORD OnDragOver(const QMimeData& data, DWORD keyState, QPoint point) override;
  void OnDragLeave() override;
  bool OnDrop(const QMimeData& data, DWORD effect, DWORD keyState, QPoint point) override;
  /// The transport the audition tool drives (the song's own unless set; kept by the caller).
  void SetAuditionTransport(IAuditionTransport* transport);
  /// How a drag of blocks runs (a system drag unless set).
  void SetDragRunner(DragRunner run) { m_runDrag = std::move(run); }

  CBlockPaneRefresh& Refresh() { return m_refresh; }
  const QFont& NameFont() const { return m_nameFont; }

 protected:
  void Draw(QPainter& painter, const QRect& clip) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  /// A double-click on a block of a MIDI track opens the default plug-in window again; on a
  /// block of an audio track it starts the wave editor with the block's file.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void SelectInRect() override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void DragOverAt(DWORD keyState, int x, int y) override;
  /// Asks the track view to scroll (its message 1125).
  void AutoScroll(std::uint32_t directions) override;

 private:
  // IBlockPaneHost
  bool PostRefresh() override;
  void Repaint(const RECT& area) override;
  void UpdateHorizontalRange() override { m_owner.UpdateHorizontalRange(); }
  void SelectTool(DWORD code) override;

  // IToolPane
  void ClearBand() override;
  void RunBand(std::function<void(bool completed)> done) override;
  void ApplyBand() override;
  void WaitDragStart(std::function<void(bool moved)> done) override;
  DWORD DragBlocks(const BlockHit& hit) override;
  std::int32_t TickAtX(int x) const override { return XToTick(x + GetScrollOrigin().x()); }
  void RunPickLoop(std::function<void()> relocate, std::function<void(bool leftClick)> done) override;
  void EndPickLoop(bool leftClick);
  /// Shows the current tool's cursor.
  void ShowToolCursor();

  /// Runs `edit` under the song's write lock as the step `name` ("" for selection changes),
  /// then repaints; false when the step cannot be opened or the edit fails (it is undone).
  bool RunEdit(const char* name, const std::function<bool()>& edit);
  /// The resize drag of a block edge, or with `insert` of a new block's right edge.
  void ResizeDrag(const BlockHit& item, bool insert);
  void ShowResizeFeedback(const BlockHit& item, int dx);
  /// The snapped new place of the dragged edge for a drag of `dx` pixels.
  std::int32_t DraggedEdge(const BlockHit& item, int dx) const;
  void EndWaitDrag(bool moved);
  /// The pencil in a block's body on a track that shows a controller or the pitch bend: a
  /// drag draws a curve of the frame's curve type; false when the track shows neither.
  bool DrawCurve(const BlockHit& hit);
  /// Selects the blocks of the rows between `top` and `bottom` that lie in the ticks.
  void SelectBlocksIn(const RECT& content);

  void ApplyRefresh();
  void DrawMeasureLines(QPainter& painter, const QRect& clip) const;
  void DrawRows(QPainter& painter, const QRect& clip, BlockPanePainter& blocks) const;
  /// The position under the mouse as measure:beat:tick in the status bar.
  void ShowPositionText(std::int32_t tick);

  song::CVelmoDoc& m_song;
  TrackRows& m_rows;
  IBlockPaneOwner& m_owner;
  ITrackViewFrame* m_frame;
  CBlockPaneRefresh m_refresh;
  QFont m_nameFont;
  std::int32_t m_paintOrigin = 0;
  bool m_rowsStale = false;

  SongTransport m_songTransport;
  std::array<std::unique_ptr<CTool>, kToolCount> m_tools;
  std::function<void()> m_pickRelocate;
  std::function<void(bool)> m_pickDone;
  QTimer* m_blink = nullptr;
  bool m_blinkShown = false;
  std::unique_ptr<widgets::CDragTracker> m_tracker;
  QPoint m_press;
  RECT m_band{-1, -1, -1, -1};
  std::function<void(bool)> m_waitDrag;
  int m_waitMoves = 0;
  QPointer<CInPlaceEdit> m_rename;
  std::function<std::wstring()> m_chooseWave;
  std::function<void(const std::wstring&, std::int32_t, song::Position)> m_importAudio;

  CSongDropTarget m_dropTarget{*this};
  DragRunner m_runDrag;
  /// The data of the drag over the pane, for its feedback.
  const QMimeData* m_dragData = nullptr;
  std::int32_t m_dragOriginTick = 0;
  QPoint m_dragPoint{-1, -1};
  std::int32_t m_shownTick = -1, m_shownRow = -1;
  /// The effect of the last drop the pane took, 0 before.
  DWORD m_dropEffect = 0;
};

} // namespace views
