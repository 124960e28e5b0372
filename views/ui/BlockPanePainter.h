#pragma once
// BlockPanePainter: draws the blocks of one track into its band of the block pane: the framed
// boxes in song order with the selected ones on top, their names, and inside each box its notes
// or its curve. The walk over a block's events starts where the drawing cache says the last
// paint began drawing it, so repainting the right part of a long block does not walk it from
// its start. [UI thread, song lock held]

#include "views/model/CBlockPaneRefresh.h"

#include <QColor>
#include <QRect>

#include <cstdint>
#include <vector>

class QFont;
class QPainter;

namespace song {
class CBlock;
struct SongBlockInfo;
}

namespace widgets {
class CRollWnd;
}

namespace views {

class CTimeLine;

/// A track's band: client x from left to right (exclusive), its rows' top and bottom, and the
/// ticks at its left and right edges.
struct BlockBand {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  std::int32_t leftTick = 0;
  std::int32_t rightTick = 0;
};

class BlockPanePainter {
 public:
  BlockPanePainter(QPainter& painter, const song::CVelmoDoc& song, CBlockPaneRefresh& refresh,
                   const CTimeLine& timeLine, const widgets::CRollWnd& pane, const QFont& nameFont);

  /// Draws the blocks of `track` in `band`.
  void DrawTrack(song::Position track, const BlockBand& band);

 private:
  struct Box {
    QRect frame;      ///< the clamped box, its frame included
    int nameLeft;     ///< the unclamped x range the name is drawn in
    int nameRight;
  };
  void DrawBlock(song::Position track, song::Position block, const song::SongBlockInfo& info,
                 bool selected, const BlockBand& band, const TrackDisplay* display, bool audio);
  /// The block's box from `startTick` to `endTick`; empty when it has no height.
  Box BoxOf(std::int32_t startTick, std::int32_t endTick, const BlockBand& band) const;
  void DrawBox(const Box& box, const song::SongBlockInfo& info, bool selected);
  void DrawNotes(song::Position block, const song::CBlock& events, std::int32_t blockStart,
                 const QRect& inside, const BlockBand& band);
  void DrawCurve(song::Position block, const song::CBlock& events, const song::SongBlockInfo& info,
                 const QRect& inside, const BlockBand& band, const TrackDisplay& display,
                 std::int32_t channelFilter);
  int ClientX(std::int32_t tick) const;

  QPainter& m_painter;
  const song::CVelmoDoc& m_song;
  CBlockPaneRefresh& m_refresh;
  const CTimeLine& m_timeLine;
  const widgets::CRollWnd& m_pane;
  const QFont& m_nameFont;
  int m_scrollX;
  /// The selected blocks of the track being drawn, drawn after the others.
  std::vector<song::Position> m_selected;
};

} // namespace views
