#pragma once
// The cells of the current-track panel: for MIDI tracks and for audio tracks, which column
// stands in each cell, how wide the column is, where its value is drawn, where a click reaches
// it and whether it opens a drop-down list (whose arrow shows pressed while the list is open).
// Rectangles are panel pixels, right and bottom exclusive. [any thread]

#include "platform/com/GdiTypes.h"

#include <cstdint>
#include <span>

namespace views {

/// The columns the panel shows.
enum class PanelColumn : std::uint8_t {
  Type, Name, Port, Channel, Transpose, RecButton, SoloButton, MuteButton, Offset, Parameter,
  AudioInput, AudioMode, PluginSlot1, PluginSlot2, PluginSlot3, PluginSlot4, ToneMap, Voice,
};

/// One cell: its column, the column's width, the value and click rectangles, the drop-down flag.
struct PanelCellPlace {
  PanelColumn column;
  std::int32_t width;
  RECT value;
  RECT click;
  bool dropDown;
};

/// The cells of the MIDI layout (16) and of the audio layout (10), in the order they are
/// tried.
std::span<const PanelCellPlace> MidiPanelCells();
std::span<const PanelCellPlace> AudioPanelCells();

/// Whether (x, y) lies in `rect` (right and bottom exclusive).
bool RectHolds(const RECT& rect, std::int32_t x, std::int32_t y);

/// The first cell whose click rectangle holds (x, y); -1 when none.
std::int32_t CellAtClick(std::span<const PanelCellPlace> cells, std::int32_t x, std::int32_t y);

/// The cell a double click at (x, y) edits: the first whose click rectangle or, failing that,
/// value rectangle holds the point, with the rectangle that held it; index -1 when none.
struct PanelEditTarget {
  std::int32_t cell = -1;
  RECT rect{};
};
PanelEditTarget CellAtDoubleClick(std::span<const PanelCellPlace> cells, std::int32_t x, std::int32_t y);

} // namespace views
