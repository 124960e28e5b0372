/*
 * Computes positions and sizes for the menu bar, tab bar, drop-down list, side-bar panes, grippers
 * and floating frames. It is plain arithmetic on the arguments and some constants, with no state
 * kept between calls. For scrolling, SideBarScrollMax gives the maximum that ClampScroll takes,
 * and PlacePanes subtracts the scroll position it is given without limiting it.
 */
#include "content/windows/layout/BarLayout.h"

#include <algorithm>

namespace windows {

std::vector<int> MenuButtonLefts(int count, int barLeft, int firstWidth, int width) {
  std::vector<int> lefts;
  int x = barLeft;
  for (int i = 0; i < count; ++i) {
    lefts.push_back(x);
    x += i == 0 ? firstWidth : width;
  }
  return lefts;
}

// Left tabs fill from 0 upwards and right tabs from barWidth downwards, so the first right tab is
// the outermost. With barWidth 400, tabWidth 80 and left, right, left, right the result is 0, 320,
// 80, 240, in the order of the input.
std::vector<int> TabLefts(const std::vector<bool>& rightAligned, int barWidth, int tabWidth) {
  std::vector<int> lefts(rightAligned.size());
  int left = 0;
  int right = barWidth;
  for (std::size_t i = 0; i < rightAligned.size(); ++i) {
    if (!rightAligned[i]) {
      lefts[i] = left;
      left += tabWidth;
    }
  }
  for (std::size_t i = 0; i < rightAligned.size(); ++i) {
    if (rightAligned[i]) {
      right -= tabWidth;
      lefts[i] = right;
    }
  }
  return lefts;
}

DropDownGeometry LayOutDropDown(int itemCount) {
  DropDownGeometry g;
  // A negative count is taken as 0, which gives an empty list and a window height of 40.
  const int total = kDropDownItemHeight * std::max(itemCount, 0);
  if (total > kDropDownMaxListHeight) {
    g.scrollBarShown = true;
    g.scrollMax = (total - kDropDownMaxListHeight) / kDropDownItemHeight;
    g.listHeight = kDropDownMaxListHeight;
  } else {
    g.listHeight = total;
  }
  g.itemsThatFit = g.listHeight / kDropDownItemHeight;
  g.windowHeight = g.listHeight + 40;
  return g;
}

ArrowStates DropDownArrowStates(int currentIndex, int itemCount) {
  return {currentIndex > 0 ? 1 : 2, currentIndex == itemCount - 1 ? 2 : 1};
}

std::vector<PanePlace> PlacePanes(const std::vector<int>& heights, const std::vector<bool>& rolledUp,
                                  int scroll, int clientHeight, bool fill) {
  std::vector<PanePlace> places;
  int y = -scroll;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    PanePlace place{y, heights[i]};
    const bool last = i + 1 == heights.size();
    // The last pane is stretched to one pixel above the client's bottom unless it is rolled up.
    // Heights 100 and 50 with scroll 20 and clientHeight 300 put it at 80 with height 219. A
    // rolledUp shorter than heights counts as not rolled up.
    if (fill && last && !(i < rolledUp.size() && rolledUp[i])) place.height = clientHeight - 1 - y;
    places.push_back(place);
    y += heights[i];
  }
  return places;
}

GripperLayout LayOutGripper(bool dockedTopOrBottom, int width, int height) {
  GripperLayout g{};
  if (dockedTopOrBottom) {
    g.dragStrip = {0, 40, 20, height};
    g.closeButton = {5, 6, 15, 16};
    g.actionButton = {5, 19, 15, 29};
    g.raisedBars = {{8, 38, 11, height - 10}, {12, 38, 15, height - 10}};
  } else {
    g.dragStrip = {0, 0, width - 40, 20};
    g.closeButton = {width - 16, 5, width - 6, 15};
    g.actionButton = {width - 30, 5, width - 20, 15};
  }
  return g;
}

int SideBarScrollMax(int totalHeight, int clientHeight) { return std::max(totalHeight - clientHeight, 0); }

// The inner max keeps the upper bound from falling below 0, as std::clamp is undefined when its
// bounds are reversed.
int ClampScroll(int position, int maximum) { return std::clamp(position, 0, std::max(maximum, 0)); }

// The fraction is cut off: 50 percent of 201 gives 100.
int BusyFillWidth(int percent, int width) {
  return static_cast<int>(static_cast<double>(percent) * 0.01 * static_cast<double>(width));
}

namespace {

// A corner satisfies one horizontal and one vertical test, so ResizeFloatingFrame can treat the
// two axes separately.
bool MovesLeft(SizeEdge e) { return e == SizeEdge::Left || e == SizeEdge::TopLeft || e == SizeEdge::BottomLeft; }
bool MovesTop(SizeEdge e) { return e == SizeEdge::Top || e == SizeEdge::TopLeft || e == SizeEdge::TopRight; }
bool MovesRight(SizeEdge e) { return e == SizeEdge::Right || e == SizeEdge::TopRight || e == SizeEdge::BottomRight; }
bool MovesBottom(SizeEdge e) { return e == SizeEdge::Bottom || e == SizeEdge::BottomLeft || e == SizeEdge::BottomRight; }

// Applies the limits to a length; the minimum of the system wins over a smaller maximum.
int Limit(int length, int maximum, int minimum, int floor) {
  // A limit of -1 means none. The minimum is applied after the maximum and wins over it: maximum
  // 80 with minimum 120 gives 120.
  if (maximum != -1) length = std::min(length, maximum);
  if (minimum != -1) length = std::max(length, minimum);
  return std::max(length, floor);
}

} // namespace

RECT ResizeFloatingFrame(const RECT& start, SizeEdge edge, POINT movement, POINT cursor,
                         const ToolSizeLimits& limits) {
  // Left and top are start plus movement, so movement must be counted from the moment start was
  // taken.
  RECT r = start;
  // The two corners that move one edge of each pair shift both by the movement.
  const bool shiftCorner = edge == SizeEdge::TopRight || edge == SizeEdge::BottomLeft;
  if (MovesLeft(edge)) r.left += movement.x;
  if (MovesTop(edge)) r.top += movement.y;
  if (MovesRight(edge)) r.right = shiftCorner ? r.right + movement.x : cursor.x;
  if (MovesBottom(edge)) r.bottom = shiftCorner ? r.bottom + movement.y : cursor.y;
  const int height = Limit(r.bottom - r.top, limits.maxHeight, limits.minHeight, 50);
  const int width = Limit(r.right - r.left, limits.maxWidth, limits.minWidth, 100);
  // The limited size is applied to the dragged side, so the opposite edge stays put. With left 100
  // and right 300, moving the left edge by 150 leaves width 50, which is raised to 100 and puts
  // left at 200.
  if (MovesTop(edge)) r.top = r.bottom - height;
  else r.bottom = r.top + height;
  if (MovesLeft(edge)) r.left = r.right - width;
  else r.right = r.left + width;
  return r;
}

} // namespace windows
