#pragma once
// The frame's commands that are the track views' work (clipboard, selection, tools, scroll,
// zoom, cursor, the master-track section) and the location bar's Forward and Rewind, which
// step by the views' grid. They go to the right pane's views through ITrackViews and are
// disabled while there are none.

#include <cstdint>
#include <functional>

namespace song {
class CVelmoDoc;
}

namespace views {
class ITrackViews;
}

namespace app {

class CommandDispatcher;

/// What location Forward and Rewind take from the roll's grid at the play position.
struct LocationGrid {
  std::int32_t stepTicks;  ///< the grid's step at the position
  bool singleTicks;        ///< the grid code has 0x80: steps of one tick
  std::function<std::int32_t(std::int32_t)> snap;
};

/// Where location Forward (or Rewind) goes from `position`: one grid step on, snapped to the
/// grid; from inside a measure a step into another measure stops at the bar line instead (the
/// next one forward, the position's own backward). Never below 0.
std::int32_t LocationTarget(const song::CVelmoDoc& doc, std::int32_t position, bool forward,
                            const LocationGrid& grid);

/// What the commands need of the frame.
struct ViewCommandContext {
  std::function<song::CVelmoDoc*()> song;
  /// The right pane's views, or null while they do not exist.
  std::function<views::ITrackViews*()> views;
  /// Whether there is a location bar (transport bar type 3).
  std::function<bool()> hasLocationBar;
};

void InstallViewCommands(CommandDispatcher& dispatcher, ViewCommandContext context);

} // namespace app
