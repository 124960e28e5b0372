#pragma once
// ITrackViews: what the frame's commands ask of the track views in its right pane (the track
// and block view with its roll and parameter panes). The views implement it once they exist
// and the frame holds it; until then the frame has none and the commands that are the views'
// work stay disabled.

#include "player/PlayerContract.h"

#include <cstdint>

namespace views {

class ITrackViews {
 public:
  virtual ~ITrackViews() = default;

  /// Runs an editing command of the views by id (clipboard, selection, tools, scroll, zoom,
  /// cursor and the master-track section's entries). [UI thread]
  virtual void RunCommand(std::uint16_t command) = 0;
  /// Whether the views can run `command` now, and whether its item is checked.
  virtual void UpdateCommand(std::uint16_t command, bool& enabled, bool& checked) = 0;

  /// The roll's grid at `tick`: its step in ticks and its code (bit 0x80: steps of one tick).
  virtual std::int32_t GridTicks(std::int32_t tick) = 0;
  virtual std::uint32_t GridCode() = 0;
  /// `tick` snapped to the roll's grid.
  virtual std::int32_t SnapToGrid(std::int32_t tick) = 0;
  /// The grid bar chose the roll's grid: `code` as views/model/TimeGrid.h codes it. Views
  /// that take no grid from the bar leave it.
  virtual void SetGridValue(std::uint16_t code) {}

  /// The play cursor moves to `tick`.
  virtual void SetPlayCursor(std::int32_t tick) = 0;
  /// Playback ended: the views forget which events sounded.
  virtual void ClearPlaybackMap() = 0;
  /// The block view repaints (its blocks changed).
  virtual void RepaintBlocks() = 0;
  /// The parameter view repaints its main panes for `value` (audio inputs changed), or all its
  /// panes (a mixer was selected).
  virtual void InvalidateMainPanes(std::intptr_t value) = 0;
  virtual void InvalidatePanes() = 0;
  /// Posts `message` through the views' own player client (MPPARAM_POST_MESSAGE); false when
  /// they have none.
  virtual bool PostPlayerMessage(const tagMPMSG& message) = 0;
};

} // namespace views
