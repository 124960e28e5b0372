#pragma once
// The cell grid of one chord diagram: per string whether it is played and, in four fret rows
// from the base fret, which finger code sits where. Runs of one finger in a row are marked as a
// barre: the lowest string keeps the code, the highest string holds kBarreEnd, the cells
// between are cleared.

#include "plugins/chordform/FingeringForm.h"

namespace chordform {

inline constexpr int kGridRows = 4;

/// String states of a grid.
inline constexpr std::int32_t kStringNotPlayed = 0;
inline constexpr std::int32_t kStringOpen = 1;
inline constexpr std::int32_t kStringFretted = 2;

/// One string of a grid.
struct GridString {
  std::int32_t state = kStringNotPlayed;
  std::array<std::int32_t, kGridRows> rows{};  ///< 0 or a display finger code, row 0 at the base
  friend bool operator==(const GridString&, const GridString&) = default;
};

/// What one diagram shows.
struct FretGrid {
  std::int32_t baseFret = 0;  ///< the fret number shown beside row 0, capo included, minus 1
  std::array<GridString, kStringCount> strings{};  ///< string 1 first
  friend bool operator==(const FretGrid&, const FretGrid&) = default;
};

/// Lays `form` out as played with `capo`: the rows start at fret 1 when every fingered string
/// is at fret 4 or below, else at the lowest fingered fret; a string outside the four rows is
/// shown as not played. The grid's base fret is that first row plus the capo minus 1. Equal
/// finger codes in one row are joined into a barre, dots (code 6) never. [any thread]
void BuildGrid(const FingeringForm& form, std::int32_t capo, FretGrid& out);

} // namespace chordform
