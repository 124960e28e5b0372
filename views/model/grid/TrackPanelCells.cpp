/*
 * Holds the fixed cell tables of the track panel for MIDI and audio tracks and finds the cell
 * under a point. A caller picks one table and passes it to the click or double click search, and
 * the index returned counts in that table. Both searches take the first match, so table order
 * settles overlaps.
 */
#include "views/model/grid/TrackPanelCells.h"

namespace views {
namespace {

using C = PanelColumn;

/// A drop-down cell whose arrow stands right of its value at x 96 .. 111.
constexpr PanelCellPlace DropDown(C column, LONG top, LONG bottom, LONG clickTop, LONG clickBottom) {
  // The value ends at x 95 and the arrow begins at 96, so a single click on the value misses this
  // cell and only a double click reaches it.
  return {column, 79, {16, top, 95, bottom}, {96, clickTop, 111, clickBottom}, true};
}

// Channel must stay before Transpose: their click rectangles share x 60 to 70, and the other order
// would give that part of the arrow to Transpose.
constexpr PanelCellPlace kMidiCells[] = {
    DropDown(C::Type, 53, 64, 51, 65),
    {C::Name, 79, {16, 84, 111, 95}, {16, 83, 111, 98}, false},
    DropDown(C::Port, 115, 126, 113, 127),
    {C::Channel, 28, {16, 146, 55, 157}, {55, 144, 70, 158}, true},
    {C::Transpose, 28, {73, 146, 111, 157}, {60, 145, 111, 160}, false},
    {C::RecButton, 26, {20, 175, 46, 190}, {20, 175, 46, 190}, false},
    {C::SoloButton, 26, {51, 175, 76, 190}, {51, 175, 76, 190}, false},
    {C::MuteButton, 26, {82, 175, 107, 190}, {82, 175, 107, 190}, false},
    {C::Offset, 79, {16, 208, 111, 219}, {16, 206, 111, 221}, false},
    DropDown(C::Parameter, 239, 250, 237, 251),
    DropDown(C::PluginSlot1, 270, 281, 269, 282),
    DropDown(C::PluginSlot2, 301, 312, 300, 313),
    DropDown(C::PluginSlot3, 332, 343, 331, 344),
    DropDown(C::PluginSlot4, 363, 374, 362, 375),
    DropDown(C::ToneMap, 394, 405, 392, 406),
    DropDown(C::Voice, 425, 436, 423, 437),
};

// The same index can mean another column here: cell 2 is Channel, but Port in the MIDI table.
constexpr PanelCellPlace kAudioCells[] = {
    DropDown(C::Type, 53, 64, 51, 65),
    {C::Name, 79, {16, 84, 111, 95}, {16, 83, 111, 98}, false},
    DropDown(C::Channel, 115, 126, 113, 127),
    {C::RecButton, 26, {20, 144, 46, 159}, {20, 144, 46, 159}, false},
    {C::SoloButton, 26, {51, 144, 77, 159}, {51, 144, 77, 159}, false},
    {C::MuteButton, 26, {82, 144, 108, 159}, {82, 144, 108, 159}, false},
    {C::Offset, 79, {16, 177, 111, 188}, {16, 176, 111, 191}, false},
    DropDown(C::Parameter, 208, 219, 206, 220),
    DropDown(C::AudioInput, 239, 250, 237, 251),
    DropDown(C::AudioMode, 270, 281, 268, 282),
};

} // namespace

std::span<const PanelCellPlace> MidiPanelCells() { return kMidiCells; }
std::span<const PanelCellPlace> AudioPanelCells() { return kAudioCells; }

bool RectHolds(const RECT& rect, std::int32_t x, std::int32_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

std::int32_t CellAtClick(std::span<const PanelCellPlace> cells, std::int32_t x, std::int32_t y) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (RectHolds(cells[i].click, x, y)) return static_cast<std::int32_t>(i);
  return -1;
}

PanelEditTarget CellAtDoubleClick(std::span<const PanelCellPlace> cells, std::int32_t x, std::int32_t y) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto cell = static_cast<std::int32_t>(i);
    // Both rectangles of a cell are tried before the next cell. In the MIDI table (30, 150) misses
    // the Channel arrow at 55 to 70 but lies in its value at 16 to 55, so cell 3 is returned.
    if (RectHolds(cells[i].click, x, y)) return {cell, cells[i].click};
    if (RectHolds(cells[i].value, x, y)) return {cell, cells[i].value};
  }
  return {};
}

} // namespace views
