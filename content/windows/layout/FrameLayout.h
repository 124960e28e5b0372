#pragma once
// Where the parts of the main frame go: caption buttons, menu bar, tab bar, inner frame, host
// bar, status bar and side bars, from the client rectangle and the "mainframe" metrics; the
// frame's shape; and the minimum tracking size. [any thread]

#include "content/windows/skin/CWMSkinElements.h"

#include "platform/com/GdiTypes.h"

namespace windows {

/// The caption buttons of a client rectangle: 15 × 15 squares at top + 6.
struct CaptionButtonPlaces {
  RECT close;
  RECT maximize;  ///< maximize and restore share it
  RECT minimize;
};
CaptionButtonPlaces PlaceCaptionButtons(const RECT& client);

/// The left x of the title button of `width`, centred over the client.
int TitleButtonLeft(const RECT& client, int width);

/// What the main frame's layout depends on besides the client and the metrics.
struct FrameLayoutInput {
  RECT client;
  FrameMetrics metrics{};
  bool hostBarShown = false;
  int hostBarHeight = 100;
  bool leftBarShown = false;
  int leftBarReserved = 0;   ///< SideBarReservedWidth of the left bar
  bool rightBarShown = false;
  int rightBarReserved = 0;  ///< SideBarReservedWidth of the right bar
};

struct FrameLayout {
  RECT menuBar;
  RECT tabBar;
  RECT innerFrame;
  RECT hostBar;
  RECT statusBar;
  RECT leftBar;
  RECT rightBar;
};
FrameLayout LayOutMainFrame(const FrameLayoutInput& in);

/// The width the main frame keeps for a side bar: 5 collapsed; else its width, plus the
/// scroll bar's width when shown, plus 9 when the width is not 0.
int SideBarReservedWidth(bool collapsed, int width, bool scrollBarShown, int scrollBarWidth);

/// The frame's shape: a rectangle (0, 0, w + 1, h + 1) with 23 × 23 rounded corners united
/// with (0, h − 50, w, h), so the bottom corners stay square.
struct FrameShape {
  RECT rounded;
  int ellipse = 23;
  RECT squareBottom;
};
FrameShape MainFrameShape(int width, int height);

/// Size limits set through IWMWindow::SetSizeLimits; −1 is no limit.
struct SizeLimits {
  int maxHeight = -1;
  int minHeight = -1;
  int maxWidth = -1;
  int minWidth = -1;
};

/// The minimum tracking size: the tabs' total width plus the side borders, and the top border,
/// top-left corner, bottom border and bottom-left corner heights, each raised by its limit.
struct TrackSize {
  int width;
  int height;
};
TrackSize MinimumTrackSize(int tabsWidth, const FrameMetrics& m, const SizeLimits& limits);

/// What a press at `point` (window coordinates of a w × h window) means for sizing: the
/// bottom-right grip square (side 2 × right border), 10 × 10 corners, 3-pixel edges.
enum class FrameHit { None, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
FrameHit HitTestFrame(int x, int y, int w, int h, int rightBorderWidth);

} // namespace windows
