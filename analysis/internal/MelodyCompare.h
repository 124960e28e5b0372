#pragma once
// Melodic comparison on a time grid: two stretches of melody are laid on grids of
// `gridTicks` cells, moved to a common first pitch and compared cell by cell, which tells
// whether they carry the same material and by what interval one lies above the other.
// Every function that makes grids returns false after writing the memory-shortage status.

#include "analysis/internal/KadraWork.h"

namespace analysis {

/// Scratch grid: one pitch per cell of `gridTicks` ticks (kRestPitch for a rest).
struct KadraGrid {
  KadraArray<std::int32_t> cells;
  std::int32_t filled = 0; ///< Cells written.
  std::int32_t size = 0;   ///< Cells wanted: measures x beatsPerMeasure x gridPerBeat.
};

/// Outcome of a comparison: score in per mille and whether the stretches are similar.
struct Comparison {
  std::int32_t score = 0;
  bool similar = false;
};

/// Score at which two grids count as similar.
inline constexpr std::int32_t kSimilarScore = 800;

/// Makes a grid of `measures` measures. False with the memory-shortage status when short.
[[nodiscard]] bool AllocGrid(const KadraWork& work, KadraGrid& grid, std::int32_t measures,
                             KadraStatus& status);

/// Fills the grid from the first bar line at or after the span's first note, moved by `shift`
/// measures, with the pitches sounding there until the span or the grid ends.
void FillGridOnBars(const KadraWork& work, KadraSpan noteSpan, KadraGrid& grid, std::int32_t shift);
/// Fills the grid with the span's notes from its first note on, until the grid is full.
void FillGridFromStart(const KadraWork& work, KadraSpan noteSpan, KadraGrid& grid);
/// Subtracts the first cell's pitch from every written cell.
void ShiftGridToFirst(KadraGrid& grid);
/// Equal cells of the common written part, in per mille (truncated); 0 when nothing is written.
std::int32_t GridMatch(const KadraGrid& a, const KadraGrid& b);
/// The most frequent interval 0 to 11 from a's cells up to b's (lowest on ties; 0 when empty).
std::int32_t MostFrequentInterval(const KadraGrid& a, const KadraGrid& b);

/// Compares three measures from the bar lines of both spans, letting the stretch that crosses
/// more bar lines start one measure later when it begins on a bar line.
[[nodiscard]] bool CompareOnBars(const KadraWork& work, KadraSpan a, KadraSpan b,
                                 Comparison& result, KadraStatus& status);
/// Compares `measures` measures (truncated) from the first notes of both spans; not similar
/// when the spans begin at different positions within their measures.
[[nodiscard]] bool CompareFromStarts(const KadraWork& work, KadraSpan a, KadraSpan b,
                                     float measures, Comparison& result, KadraStatus& status);
/// CompareOnBars, then CompareFromStarts over three measures when that was not similar.
[[nodiscard]] bool ComparePhrases(const KadraWork& work, KadraSpan a, KadraSpan b,
                                  Comparison& result, KadraStatus& status);
/// Interval 0 to 11 by which span b lies above span a, from one measure at the bar-line shift
/// at which CompareOnBars matched or gave up.
[[nodiscard]] bool FindTransposition(const KadraWork& work, KadraSpan a, KadraSpan b,
                                     std::int32_t& interval, KadraStatus& status);

} // namespace analysis
