#pragma once
// The main frame's rectangle and show state in the tests of saved files, set and read through
// its window record.

#include "content/windows/PanewardInterfaces.h"
#include "platform/com/TaskMemory.h"

namespace pages::testing {

struct FramePlacement {
  int left, top, right, bottom, showState;
  friend bool operator==(const FramePlacement&, const FramePlacement&) = default;
};

inline void Place(IWMWindow& frame, const FramePlacement& placement) {
  WMWindowInfo info{};
  info.left = placement.left;
  info.top = placement.top;
  info.right = placement.right;
  info.bottom = placement.bottom;
  info.showState = placement.showState;
  frame.SetWindowInfo(&info);
}

/// The frame's placement; its title, when it gives one, is let go.
inline FramePlacement PlacementOf(IWMWindow& frame) {
  WMWindowInfo info{};
  frame.GetWindowInfo(&info);
  if (info.title) CoTaskMemFree(info.title);
  return {info.left, info.top, info.right, info.bottom, info.showState};
}

} // namespace pages::testing
