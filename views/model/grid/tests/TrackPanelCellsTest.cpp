#include "views/model/grid/TrackPanelCells.h"

#include <gtest/gtest.h>

namespace views {
namespace {

TEST(TrackPanelCells, OverlappingClickRectanglesGoToTheEarlierCell) {
  // The MIDI layout's channel arrow (55 .. 70) and the transpose cell (60 .. 111) overlap.
  const auto midi = MidiPanelCells();
  EXPECT_EQ(midi[CellAtClick(midi, 65, 150)].column, PanelColumn::Channel);
  EXPECT_EQ(midi[CellAtClick(midi, 75, 150)].column, PanelColumn::Transpose);
  EXPECT_EQ(CellAtClick(midi, 5, 150), -1);
  // Right and bottom edges are outside.
  EXPECT_EQ(CellAtClick(AudioPanelCells(), 46, 150), -1);
  EXPECT_EQ(AudioPanelCells()[CellAtClick(AudioPanelCells(), 45, 158)].column, PanelColumn::RecButton);
}

TEST(TrackPanelCells, DoubleClickFallsBackToTheValueRectangle) {
  const auto midi = MidiPanelCells();
  // The type value (16 .. 95) lies left of its arrow: the value rectangle answers.
  PanelEditTarget target = CellAtDoubleClick(midi, 30, 55);
  ASSERT_EQ(target.cell, 0);
  EXPECT_EQ(target.rect.left, 16);
  EXPECT_EQ(target.rect.right, 95);
  // On the arrow the click rectangle answers first.
  target = CellAtDoubleClick(midi, 100, 55);
  ASSERT_EQ(target.cell, 0);
  EXPECT_EQ(target.rect.left, 96);
  EXPECT_EQ(CellAtDoubleClick(midi, 5, 5).cell, -1);
}

} // namespace
} // namespace views
