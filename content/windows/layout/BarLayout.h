#pragma once
// The layout rules of the bars: menu buttons, tabs, the drop-down list, side-bar panes, the
// busy indicator and the resizing of a floating tool window. [any thread]

#include "platform/com/GdiTypes.h"

#include <vector>

namespace windows {

/// Left x of each menu button: the first is `firstWidth` wide, every further one `width`.
std::vector<int> MenuButtonLefts(int count, int barLeft, int firstWidth, int width);

/// Left x of each tab of a bar `barWidth` wide: left-aligned tabs from 0 in order,
/// right-aligned ones from the right edge leftwards, every tab `tabWidth` wide.
std::vector<int> TabLefts(const std::vector<bool>& rightAligned, int barWidth, int tabWidth);

/// The drop-down list's geometry for `itemCount` items of 20 pixels, at most 160 shown.
struct DropDownGeometry {
  int listHeight = 0;
  int windowHeight = 20;  ///< list height + 40
  bool scrollBarShown = false;
  int scrollMax = 0;      ///< the highest scroll position
  int itemsThatFit = 0;
};
inline constexpr int kDropDownWidth = 284;
inline constexpr int kDropDownItemHeight = 20;
inline constexpr int kDropDownMaxListHeight = 160;
DropDownGeometry LayOutDropDown(int itemCount);

/// Arrow states for the first current item at `currentIndex` (count when none): back 1 when
/// currentIndex > 0 else 2; forward 1 unless currentIndex is the last index.
struct ArrowStates {
  int back;
  int forward;
};
ArrowStates DropDownArrowStates(int currentIndex, int itemCount);

/// The panes of a side bar, top to bottom: each at its height from −scroll; in fill mode the
/// last one (unless rolled up) reaches one pixel above the bar's bottom.
struct PanePlace {
  int top;
  int height;
};
std::vector<PanePlace> PlacePanes(const std::vector<int>& heights, const std::vector<bool>& rolledUp,
                                  int scroll, int clientHeight, bool fill);

/// Scroll range and clamping of a side bar: 0 to total − client height.
int SideBarScrollMax(int totalHeight, int clientHeight);
int ClampScroll(int position, int maximum);

/// Filled width of a busy indicator `width` wide at `percent`: truncated percent × 0.01 × width.
int BusyFillWidth(int percent, int width);

/// The gripper of a docked tool window in window coordinates (w × h): docked left or right,
/// a drag strip along the top with the close and action buttons at its right end; docked top
/// or bottom, a strip down the left side under the two buttons, with two raised bars.
struct GripperLayout {
  RECT dragStrip;
  RECT closeButton;
  RECT actionButton;
  std::vector<RECT> raisedBars;  ///< empty when docked left or right
};
GripperLayout LayOutGripper(bool dockedTopOrBottom, int width, int height);

/// Edge codes of a floating tool window's own resizing.
enum class SizeEdge { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

/// Size limits (−1 none), applied before the minimum of 100 × 50.
struct ToolSizeLimits {
  int maxHeight = -1;
  int minHeight = -1;
  int maxWidth = -1;
  int minWidth = -1;
};

/// The floating frame's new rectangle when `edge` is dragged by (dx, dy) from `start` with the
/// cursor now at `cursor`: dragged left or top edges move by the movement, right and bottom
/// edges go to the cursor, the top-right and bottom-left corners move both edges by the
/// movement; then the limits; a dragged left or top edge gives way, the opposite edge stays.
RECT ResizeFloatingFrame(const RECT& start, SizeEdge edge, POINT movement, POINT cursor,
                         const ToolSizeLimits& limits);

} // namespace windows
