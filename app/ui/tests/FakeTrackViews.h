#pragma once
// Track views for the frame's tests: they record the commands, cursor moves, repaints and
// messages they get, and answer with a grid of `step` ticks.

#include "views/ui/ITrackViews.h"

#include <vector>

namespace app::testing {

/// Track views that record the commands they get, with a grid of `step` ticks.
struct FakeViews final : views::ITrackViews {
  std::vector<std::uint16_t> commands;
  std::int32_t step = 960;
  std::uint32_t code = 0;
  std::vector<std::uint16_t> gridValues;
  std::int32_t cursor = -1;
  int mainPanes = 0, panes = 0, blocks = 0, cleared = 0;
  void RunCommand(std::uint16_t command) override { commands.push_back(command); }
  void UpdateCommand(std::uint16_t command, bool& enabled, bool& checked) override {
    checked = command == 32809;
  }
  std::int32_t GridTicks(std::int32_t) override { return step; }
  std::uint32_t GridCode() override { return code; }
  std::int32_t SnapToGrid(std::int32_t tick) override { return step > 1 ? tick / step * step : tick; }
  void SetGridValue(std::uint16_t value) override { gridValues.push_back(value); }
  void SetPlayCursor(std::int32_t tick) override { cursor = tick; }
  void ClearPlaybackMap() override { ++cleared; }
  void RepaintBlocks() override { ++blocks; }
  void InvalidateMainPanes(std::intptr_t) override { ++mainPanes; }
  void InvalidatePanes() override { ++panes; }
  bool PostPlayerMessage(const tagMPMSG& message) override {
    posted.push_back(message);
    return true;
  }
  std::vector<tagMPMSG> posted;
};

} // namespace app::testing
