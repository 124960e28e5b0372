#pragma once
// Where Cascade and the two Tile commands put the main window and the song's pinned plug-in
// windows, from the work area.

#include <QRect>
#include <QSize>

#include <vector>

namespace app {

/// The frame measures Cascade steps by.
struct FrameMetrics {
  int borderWidth = 0;
  int borderHeight = 0;
  int captionHeight = 0;
};

/// Cascade: `pinned` rectangles in view order, then the main window's; each nine tenths of the
/// work area, each step right by the border width plus 16 and down by the border height plus
/// the caption height.
std::vector<QRect> CascadeRects(QSize workArea, int pinned, const FrameMetrics& metrics);
/// Tile: the main window's rectangle first, then the pinned windows', in rows (horizontally)
/// or in columns (vertically), each a share of the work area for `pinned` + 1 windows.
std::vector<QRect> TileRects(QSize workArea, int pinned, bool horizontally);

} // namespace app
