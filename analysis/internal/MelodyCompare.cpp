/*
 * Compares two stretches of melody by sampling their pitches into equally long grid cells and
 * counting equal cells. Subtracting the first cell from each grid makes the score independent of
 * transposition, whereas the interval search keeps the raw pitches. Grids are aligned either on a
 * bar line, possibly one measure later, or on the first notes. The functions that return bool use
 * false for a shortage of memory only; whether the melodies are alike is in the result.
 */
#include "analysis/internal/MelodyCompare.h"

#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/WorkSpans.h"

#include <algorithm>

namespace analysis {

namespace {

/// Bar lines that a phrase crosses and the ticks from its start to the next bar line.
struct BarInfo {
  std::int32_t crossings;
  std::int32_t offset;
};

BarInfo PhraseBarInfo(const KadraWork& work, std::int32_t phrase) {
  const KadraSpan ticks = PhraseSpanToTicks(work, {phrase, 1});
  const std::int32_t mt = work.measureTicks;
  // The end is exclusive, so a phrase that ends exactly on a bar line does not cross it. With 1920
  // ticks per measure, ticks 1440 to 4800 give 2 crossings and an offset of 480.
  const std::int32_t lastTick = ticks.End() - 1;
  const std::int32_t intoMeasure = ticks.start % mt;
  return {lastTick / mt - ticks.start / mt, intoMeasure == 0 ? 0 : mt - intoMeasure};
}

/// Where the bar-line search of CompareOnBars stopped.
struct BarSearch {
  Comparison comparison;
  std::int32_t shiftA = 0;
  std::int32_t shiftB = 0;
};

bool SearchOnBars(const KadraWork& work, KadraSpan a, KadraSpan b, BarSearch& search,
                  KadraStatus& status) {
  search = {};
  if (a.length < 1 || b.length < 1) return true;
  KadraGrid gridA;
  KadraGrid gridB;
  if (!AllocGrid(work, gridA, 3, status) || !AllocGrid(work, gridB, 3, status)) return false;
  const BarInfo infoA = PhraseBarInfo(work, FindPhraseOfNote(work, a.start));
  const BarInfo infoB = PhraseBarInfo(work, FindPhraseOfNote(work, b.start));
  std::int32_t limitA = 0;
  std::int32_t limitB = 0;
  // The melody whose first phrase crosses more bar lines may skip one measure if it starts on a
  // bar line; a later start already moves to the next bar line when the grid is filled. Only one
  // limit can be 1, so the loop makes at most two tries.
  if (infoA.crossings > infoB.crossings) {
    limitA = infoA.offset == 0 ? 1 : 0;
  } else if (infoA.crossings < infoB.crossings) {
    limitB = infoB.offset == 0 ? 1 : 0;
  }
  for (;;) {
    FillGridOnBars(work, a, gridA, search.shiftA);
    FillGridOnBars(work, b, gridB, search.shiftB);
    if (std::min(gridA.filled, gridB.filled) < gridA.size) {
      search.comparison.similar = false;
      return true;
    }
    ShiftGridToFirst(gridA);
    ShiftGridToFirst(gridB);
    search.comparison.score = GridMatch(gridA, gridB);
    if (search.comparison.score >= kSimilarScore) {
      search.comparison.similar = true;
      return true;
    }
    // The shift tried last stays in search, where FindTransposition picks it up.
    if (search.shiftA < limitA) {
      ++search.shiftA;
    } else if (search.shiftB < limitB) {
      ++search.shiftB;
    } else {
      search.comparison.similar = false;
      return true;
    }
  }
}

} // namespace

bool AllocGrid(const KadraWork& work, KadraGrid& grid, std::int32_t measures, KadraStatus& status) {
  // Three measures of 4 beats at 16 cells per beat give 192 cells. The 10 extra cells of capacity
  // are not counted in size.
  const std::int64_t size =
      static_cast<std::int64_t>(measures) * work.beatsPerMeasure * work.gridPerBeat;
  if (size < 0 || !grid.cells.Allocate(static_cast<std::size_t>(size) + 10)) {
    return FailOutOfMemory(status);
  }
  grid.size = static_cast<std::int32_t>(size);
  grid.filled = 0;
  return true;
}

void FillGridOnBars(const KadraWork& work, KadraSpan noteSpan, KadraGrid& grid, std::int32_t shift) {
  grid.filled = 0;
  if (noteSpan.length < 1) return;
  const std::int32_t mt = work.measureTicks;
  std::int32_t position = work.notes[noteSpan.start].start + shift * mt;
  if (position % mt != 0) position = (position / mt + 1) * mt;
  // If no note sounds at position, index stays at the first note, which has ended by then; its
  // cell count is below 1 and the grid stays empty.
  std::int32_t index = noteSpan.start;
  for (std::int32_t i = noteSpan.start; i < noteSpan.End(); ++i) {
    const KadraNote& note = work.notes[i];
    if (note.start > position) break;
    if (position < note.start + note.length) {
      index = i;
      break;
    }
  }
  for (; index < noteSpan.End(); ++index) {
    const KadraNote& note = work.notes[index];
    const std::int32_t n = std::min((note.start + note.length - position) / work.gridTicks,
                                    grid.size - grid.filled);
    if (n < 1) break;
    std::fill_n(&grid.cells[grid.filled], n, note.pitch);
    grid.filled += n;
    // Advances by whole cells, not to the note's end, so the remainder passes to the next note.
    // With 120 ticks per cell, two notes of 180 ticks from a bar line give 1 and 2 cells.
    position += n * work.gridTicks;
  }
}

void FillGridFromStart(const KadraWork& work, KadraSpan noteSpan, KadraGrid& grid) {
  grid.filled = 0;
  for (std::int32_t i = noteSpan.start; i < noteSpan.End() && grid.filled < grid.size; ++i) {
    const KadraNote& note = work.notes[i];
    // Each note is rounded down by itself here: two notes of 180 ticks at 120 ticks per cell give
    // 1 cell each.
    const std::int32_t n = std::min(note.length / work.gridTicks, grid.size - grid.filled);
    if (n < 1) continue;
    std::fill_n(&grid.cells[grid.filled], n, note.pitch);
    grid.filled += n;
  }
}

void ShiftGridToFirst(KadraGrid& grid) {
  if (grid.filled < 1) return;
  // Kept in a variable because the loop's first step sets cell 0 to 0. Pitches 60, 62, 64 and 67,
  // 69, 71 both become 0, 2, 4.
  const std::int32_t first = grid.cells[0];
  for (std::int32_t i = 0; i < grid.filled; ++i) grid.cells[i] -= first;
}

std::int32_t GridMatch(const KadraGrid& a, const KadraGrid& b) {
  const std::int32_t n = std::min(a.filled, b.filled);
  if (n == 0) return 0;
  std::int32_t equal = 0;
  for (std::int32_t i = 0; i < n; ++i) equal += a.cells[i] == b.cells[i] ? 1 : 0;
  return static_cast<std::int32_t>(equal * 1000.0 / n);
}

std::int32_t MostFrequentInterval(const KadraGrid& a, const KadraGrid& b) {
  const std::int32_t n = std::min(a.filled, b.filled);
  if (n == 0) return 0;
  std::int32_t counts[12] = {};
  // Adding 144 keeps differences of pitches 0 to 127 positive before the modulo: from 67 to 60 is
  // -7, counted as 5. Ties later go to the smaller interval.
  for (std::int32_t i = 0; i < n; ++i) ++counts[(b.cells[i] - a.cells[i] + 144) % 12];
  std::int32_t best = 0;
  for (std::int32_t interval = 1; interval < 12; ++interval) {
    if (counts[interval] > counts[best]) best = interval;
  }
  return best;
}

bool CompareOnBars(const KadraWork& work, KadraSpan a, KadraSpan b, Comparison& result,
                   KadraStatus& status) {
  BarSearch search;
  if (!SearchOnBars(work, a, b, search, status)) return false;
  result = search.comparison;
  return true;
}

bool CompareFromStarts(const KadraWork& work, KadraSpan a, KadraSpan b, float measures,
                       Comparison& result, KadraStatus& status) {
  result = {};
  if (a.length < 1 || b.length < 1) return true;
  const std::int32_t mt = work.measureTicks;
  // Melodies that start at different places in the measure are not compared; the result stays not
  // similar with score 0.
  if (work.notes[a.start].start % mt != work.notes[b.start].start % mt) return true;
  KadraGrid gridA;
  KadraGrid gridB;
  const auto whole = static_cast<std::int32_t>(measures);
  if (!AllocGrid(work, gridA, whole, status) || !AllocGrid(work, gridB, whole, status)) return false;
  FillGridFromStart(work, a, gridA);
  FillGridFromStart(work, b, gridB);
  if (std::min(gridA.filled, gridB.filled) < gridA.size) return true;
  ShiftGridToFirst(gridA);
  ShiftGridToFirst(gridB);
  result.score = GridMatch(gridA, gridB);
  result.similar = result.score >= kSimilarScore;
  return true;
}

bool ComparePhrases(const KadraWork& work, KadraSpan a, KadraSpan b, Comparison& result,
                    KadraStatus& status) {
  if (!CompareOnBars(work, a, b, result, status)) return false;
  if (result.similar) return true;
  // This call resets the result, so the score from the bar lines is not kept.
  return CompareFromStarts(work, a, b, 3.0f, result, status);
}

bool FindTransposition(const KadraWork& work, KadraSpan a, KadraSpan b, std::int32_t& interval,
                       KadraStatus& status) {
  BarSearch search;
  if (!SearchOnBars(work, a, b, search, status)) return false;
  KadraGrid gridA;
  KadraGrid gridB;
  if (!AllocGrid(work, gridA, 1, status) || !AllocGrid(work, gridB, 1, status)) return false;
  FillGridOnBars(work, a, gridA, search.shiftA);
  FillGridOnBars(work, b, gridB, search.shiftB);
  // The grids must not go through ShiftGridToFirst here, or the interval between the melodies
  // would vanish. Empty grids give interval 0.
  interval = MostFrequentInterval(gridA, gridB);
  return true;
}

} // namespace analysis
