/*
 * Finds the next cell for the keyboard focus without knowing the controls, from the row lengths
 * and a caller's test. The four public walks differ only in direction and share two workers:
 * WalkCells moves cell by cell through all rows, WalkRows moves row by row and stays near the
 * starting column. No state is kept between calls, and a walk without a result returns nullopt.
 */
#include "plugins/mixer/ui/window/FocusWalk.h"

#include <algorithm>

namespace mixerui {

namespace {

// WalkCells uses the total both to refuse an empty table and to limit its steps.
int TotalCells(const std::vector<int>& rowLengths) {
  int total = 0;
  for (int length : rowLengths) total += length;
  return total;
}

/// Steps one cell forwards (+1) or backwards (-1) over all cells, wrapping at both ends.
GridCell Step(const std::vector<int>& rowLengths, GridCell cell, int direction) {
  const int rows = static_cast<int>(rowLengths.size());
  cell.column += direction;
  // Passes over empty rows: with lengths {2, 0, 3}, a step forwards from (0, 1) goes through row 1
  // to (2, 0). It would not end in a table without cells, which WalkCells rules out beforehand.
  while (cell.column < 0 || cell.column >= rowLengths[cell.row]) {
    // Adding rows keeps the remainder from going negative when stepping back from row 0.
    cell.row = (cell.row + direction + rows) % rows;
    cell.column = direction > 0 ? 0 : rowLengths[cell.row] - 1;
  }
  return cell;
}

std::optional<GridCell> WalkCells(const std::vector<int>& rowLengths, GridCell from, const CellFocusable& focusable,
                                  int direction) {
  const int total = TotalCells(rowLengths);
  if (total == 0 || from.row < 0 || from.row >= static_cast<int>(rowLengths.size())) return std::nullopt;
  GridCell cell = from;
  // The limit ends the walk even if from's column lies outside its row, where the comparison with
  // from could not match.
  for (int steps = 0; steps < total; ++steps) {
    cell = Step(rowLengths, cell, direction);
    if (cell == from) return std::nullopt;
    if (focusable(cell.row, cell.column)) return cell;
  }
  return std::nullopt;
}

std::optional<GridCell> WalkRows(const std::vector<int>& rowLengths, GridCell from, const CellFocusable& focusable,
                                 int direction) {
  const int rows = static_cast<int>(rowLengths.size());
  if (from.row < 0 || from.row >= rows) return std::nullopt;
  // The starting row itself is not searched, so a table of one row gives no result.
  for (int row = (from.row + direction + rows) % rows; row != from.row; row = (row + direction + rows) % rows) {
    // With lengths {5, 2}, going down from (0, 4) tries (1, 1) and then (1, 0). An empty row
    // starts at -1 and is passed over.
    for (int column = std::min(from.column, rowLengths[row] - 1); column >= 0; --column)
      if (focusable(row, column)) return GridCell{row, column};
  }
  return std::nullopt;
}

} // namespace

std::optional<GridCell> WalkNext(const std::vector<int>& rowLengths, GridCell from, const CellFocusable& focusable) {
  return WalkCells(rowLengths, from, focusable, 1);
}

std::optional<GridCell> WalkPrevious(const std::vector<int>& rowLengths, GridCell from,
                                     const CellFocusable& focusable) {
  return WalkCells(rowLengths, from, focusable, -1);
}

std::optional<GridCell> WalkDown(const std::vector<int>& rowLengths, GridCell from, const CellFocusable& focusable) {
  return WalkRows(rowLengths, from, focusable, 1);
}

std::optional<GridCell> WalkUp(const std::vector<int>& rowLengths, GridCell from, const CellFocusable& focusable) {
  return WalkRows(rowLengths, from, focusable, -1);
}

} // namespace mixerui
