#pragma once
// CEditRollWnd: the editing time line under the block pane. It maps ticks to pixels at a zoom
// of so many ticks per pixel (views/model CTimeLine), snaps to the musical grid of the song,
// keeps the current tool, a selection range and the song position line, and follows the
// playback. The position line (two lines, each inverting what lies below) and the selection
// (a fill inverting what lies below) are state drawn last by every paint, so a second draw is
// never needed to remove them. Content coordinates count from the song's start; client =
// content - scroll origin. [UI thread]

#include "platform/com/GdiTypes.h"
#include "views/model/CTimeLine.h"
#include "views/ui/CDropRollWnd.h"

#include <cstdint>

namespace song {
class CVelmoDoc;
}

namespace views {

class CBlkDoc;

/// The editing tools by index: arrow, pencil, eraser, scissors, glue, audition.
inline constexpr int kToolCount = 6;
/// Selection range modes.
enum SelectRangeMode : int { kRangeStart = 0, kRangeExtend = 1, kRangeEnd = 2, kRangeCancel = 3 };

class CEditRollWnd : public CDropRollWnd {
 public:
  /// `blockDoc` (may be null) answers the transport state; `song` gives the grid its meters.
  CEditRollWnd(CBlkDoc* blockDoc, song::CVelmoDoc& song, QWidget* parent = nullptr);

  /// Makes the tool at `index` current, tool 0 for an index out of range; the index chosen.
  int SelectTool(int index);
  bool IsCurrentTool(int index) const { return m_tool == index; }
  int CurrentTool() const { return m_tool; }

  std::int32_t TickToX(std::int32_t tick) const { return m_timeLine.TickToX(tick); }
  std::int32_t XToTick(std::int32_t x) const { return m_timeLine.XToTick(x); }
  /// The zoom changes keeping the tick at the left edge there; repaints.
  virtual void SetTicksPerPixel(std::uint16_t ticksPerPixel);
  std::uint16_t TicksPerPixel() const { return m_timeLine.TicksPerPixel(); }
  /// Stores the vertical zoom and repaints.
  void SetZoomY(std::uint16_t zoom);
  std::uint16_t ZoomY() const { return m_zoomY; }
  /// Moves the song position line, following the playback as the switches say.
  virtual void SetPosition(std::int32_t tick);

  void SetGridCode(std::uint16_t code) { m_grid = code; }
  std::uint16_t GridCode() const { return m_grid; }
  std::uint32_t GetGridTicks(std::int32_t tick) const;
  std::int32_t SnapToGrid(std::int32_t tick) const;

  void SetFollowPlayback(bool follow) { m_timeLine.SetFollowPlayback(follow); }
  bool FollowPlayback() const { return m_timeLine.FollowPlayback(); }
  void SetScrollLock(bool on) { m_timeLine.SetScrollLock(on); }
  bool ScrollLock() const { return m_timeLine.ScrollLock(); }

  /// A time range over the whole height at client x: start, extend, end (selects what lies in
  /// it) or cancel.
  virtual void SelectRange(int x, int y, int mode);
  /// Repaints the old range and forgets it.
  void ClearSelectionRange();
  /// The range in content coordinates; left is -1 when there is none.
  const RECT& SelectionRect() const { return m_selection; }
  /// The background inverted by 0xD5FF00.
  COLORREF GetSelectionColour() const;

  /// Also keeps the time line's scroll x with the origin.
  void ScrollContents(int dx, int dy) override;

  const CTimeLine& TimeLine() const { return m_timeLine; }

 protected:
  /// Selects what lies in the range; nothing here.
  virtual void SelectInRect() {}
  /// The position line, the selection, then the drop feedback.
  void Draw(QPainter& painter, const QRect& clip) override;
  void DrawSelection(QPainter& painter, const QRect& clip) const;
  void DrawPositionLine(QPainter& painter, const QRect& clip) const;
  void resizeEvent(QResizeEvent* event) override;

  CBlkDoc* BlockDoc() const { return m_blockDoc; }
  song::CVelmoDoc& Song() const { return m_song; }
  void SetSelectionBottom(std::int32_t bottom) { m_selection.bottom = bottom; }
  /// Repaints the part of the range `content` (content coordinates) that is on screen.
  void UpdateContentRect(const RECT& content);

 private:
  /// The snapped content x of client x.
  std::int32_t SnappedX(int clientX) const;
  /// Repaints the position line's two columns at content x.
  void UpdateLineAt(std::int32_t contentX);
  bool Playing() const;

  CBlkDoc* m_blockDoc;
  song::CVelmoDoc& m_song;
  CTimeLine m_timeLine;
  std::uint16_t m_zoomY = 1;
  std::uint16_t m_grid;
  int m_tool = 0;
  RECT m_selection{-1, -1, -1, -1};
  QPoint m_anchor{-1, -1};
};

} // namespace views
