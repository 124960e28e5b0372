#include "content/windows/layout/FrameLayout.h"

#include <algorithm>

namespace windows {

CaptionButtonPlaces PlaceCaptionButtons(const RECT& c) {
  auto square = [&](LONG left) { return RECT{left, c.top + 6, left + 15, c.top + 21}; };
  return {square(c.right - 30), square(c.right - 48), square(c.right - 66)};
}

int TitleButtonLeft(const RECT& c, int width) { return c.left + (c.right - c.left - width) / 2; }

FrameLayout LayOutMainFrame(const FrameLayoutInput& in) {
  const RECT& c = in.client;
  const FrameMetrics& m = in.metrics;
  FrameLayout out{};
  const LONG menuBottom = m[kTopBorderHeight] - m[kBrowserHeight];
  out.menuBar = {c.left + m[kMenubarHOffset], menuBottom - m[kMenubarHeight],
                 c.right - m[kTopRightCornerWidth], menuBottom};
  out.tabBar = {c.left + m[kLeftBorderWidth], menuBottom, c.right - m[kRightBorderWidth],
                m[kTopBorderHeight]};
  const LONG hostHeight = in.hostBarShown ? in.hostBarHeight : 0;
  out.innerFrame = {c.left + m[kLeftBorderWidth] + (in.leftBarShown ? in.leftBarReserved : 0),
                    c.top + m[kTopBorderHeight] + hostHeight,
                    c.right - m[kRightBorderWidth] - (in.rightBarShown ? in.rightBarReserved : 0),
                    c.bottom - m[kBottomBorderHeight] - m[kStatusbarHeight]};
  out.hostBar = {out.innerFrame.left, out.innerFrame.top - in.hostBarHeight, out.innerFrame.right,
                 out.innerFrame.top};
  out.statusBar = {c.left + m[kLeftBorderWidth], c.bottom - m[kBottomBorderHeight] - m[kStatusbarHeight],
                   c.right - m[kRightBorderWidth], c.bottom - m[kBottomBorderHeight]};
  const LONG barsTop = in.hostBarShown ? out.hostBar.top : out.innerFrame.top;
  out.leftBar = {out.innerFrame.left - in.leftBarReserved, barsTop, out.innerFrame.left,
                 out.statusBar.top};
  out.rightBar = {out.innerFrame.right, barsTop, out.innerFrame.right + in.rightBarReserved,
                  out.statusBar.top};
  return out;
}

int SideBarReservedWidth(bool collapsed, int width, bool scrollBarShown, int scrollBarWidth) {
  if (collapsed) return 5;
  return width + (scrollBarShown ? scrollBarWidth : 0) + (width != 0 ? 9 : 0);
}

FrameShape MainFrameShape(int w, int h) {
  FrameShape shape;
  shape.rounded = {0, 0, w + 1, h + 1};
  shape.squareBottom = {0, h - 50, w, h};
  return shape;
}

TrackSize MinimumTrackSize(int tabsWidth, const FrameMetrics& m, const SizeLimits& limits) {
  TrackSize size{tabsWidth + m[kLeftBorderWidth] + m[kRightBorderWidth],
                 m[kTopBorderHeight] + m[kTopLeftCornerHeight] + m[kBottomBorderHeight] +
                     m[kBottomLeftCornerHeight]};
  if (limits.minWidth != -1) size.width = std::max(size.width, limits.minWidth);
  if (limits.minHeight != -1) size.height = std::max(size.height, limits.minHeight);
  return size;
}

FrameHit HitTestFrame(int x, int y, int w, int h, int rightBorderWidth) {
  const int grip = 2 * rightBorderWidth;
  if (x >= w - grip && y >= h - grip && x < w && y < h) return FrameHit::BottomRight;
  if (x < 10 && y < 10) return FrameHit::TopLeft;
  if (x >= w - 10 && y < 10) return FrameHit::TopRight;
  if (x < 10 && y >= h - 10) return FrameHit::BottomLeft;
  if (x < 3) return FrameHit::Left;
  if (x >= w - 3) return FrameHit::Right;
  if (y < 3) return FrameHit::Top;
  if (y >= h - 3) return FrameHit::Bottom;
  return FrameHit::None;
}

} // namespace windows
