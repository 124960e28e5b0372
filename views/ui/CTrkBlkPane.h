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

#include <QFont>

#include <vector>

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

class CTrkBlkPane final : public CEditRollWnd, public song::ISongObserver, private IBlockPaneHost {
 public:
  /// Reads the grid, background and scroll lock from the "Settings" profile section.
  CTrkBlkPane(CBlkDoc* blockDoc, song::CVelmoDoc& song, TrackRows& rows, IBlockPaneOwner& owner,
              ITrackViewFrame* frame, QWidget* parent = nullptr);
  /// Writes the settings back.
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

  CBlockPaneRefresh& Refresh() { return m_refresh; }
  const QFont& NameFont() const { return m_nameFont; }

 protected:
  void Draw(QPainter& painter, const QRect& clip) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  /// Asks the track view to scroll (its message 1125).
  void AutoScroll(std::uint32_t directions) override;

 private:
  // IBlockPaneHost
  bool PostRefresh() override;
  void Repaint(const RECT& area) override;
  void UpdateHorizontalRange() override { m_owner.UpdateHorizontalRange(); }
  void SelectTool(DWORD code) override;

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
};

} // namespace views
