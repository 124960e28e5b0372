#include "plugins/chordform/FretGrid.h"

namespace chordform {

namespace {

// Walks one row from string 6 to string 1; in a run of equal codes (empty cells between them
// do not break it) only the first cell keeps its code and the last holds the barre end.
void MarkBarres(FretGrid& grid, int row) {
  std::int32_t* remembered = nullptr;
  std::int32_t rememberedCode = 0;
  for (int s = kStringCount - 1; s >= 0; --s) {
    std::int32_t& cell = grid.strings[static_cast<std::size_t>(s)].rows[static_cast<std::size_t>(row)];
    if (cell == 0) continue;
    if (cell != rememberedCode || cell == kFingerDot) {
      remembered = &cell;
      rememberedCode = cell;
      continue;
    }
    if (*remembered == kBarreEnd) *remembered = 0;
    cell = kBarreEnd;
    remembered = &cell;
  }
}

} // namespace

void BuildGrid(const FingeringForm& form, std::int32_t capo, FretGrid& out) {
  // Frets compare unsigned, so a muted string (255) counts as high and a negative fret as
  // higher still.
  bool fingered = false;
  std::uint32_t lowest = 0;
  std::uint32_t highest = 0;
  for (const StringFingering& s : form.strings) {
    if (s.finger == 0) continue;
    const auto fret = static_cast<std::uint32_t>(s.fret);
    if (!fingered || fret < lowest) lowest = fret;
    if (!fingered || fret > highest) highest = fret;
    fingered = true;
  }
  const std::uint32_t base = !fingered || highest <= 4 ? 1 : lowest;

  out = FretGrid{};
  for (int i = 0; i < kStringCount; ++i) {
    const StringFingering& s = form.strings[static_cast<std::size_t>(i)];
    GridString& cell = out.strings[static_cast<std::size_t>(i)];
    if (s.fret == 0) {
      cell.state = kStringOpen;
      continue;
    }
    const std::uint32_t row = static_cast<std::uint32_t>(s.fret) - base;
    if (row >= static_cast<std::uint32_t>(kGridRows)) continue;
    cell.state = kStringFretted;
    cell.rows[row] = s.finger;
  }
  out.baseFret = static_cast<std::int32_t>(base) + capo - 1;
  for (int row = 0; row < kGridRows; ++row) MarkBarres(out, row);
}

} // namespace chordform
