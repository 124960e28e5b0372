#pragma once
// The walks of the keyboard focus over the mixer window's table of controls: rows of cells,
// not all of one length, some of them unable to take the focus. Plain code over the row
// lengths and a test of each cell.

#include <functional>
#include <optional>
#include <vector>

namespace mixerui {

struct GridCell {
  int row = 0;
  int column = 0;
  bool operator==(const GridCell&) const = default;
};

/// Whether the cell at (row, column) can take the focus.
using CellFocusable = std::function<bool(int row, int column)>;

/// The first focusable cell after `from`, row by row and wrapping to row 0; none when the
/// walk comes back to `from`.
std::optional<GridCell> WalkNext(const std::vector<int>& rowLengths, GridCell from, const CellFocusable& focusable);
/// The same backwards.
std::optional<GridCell> WalkPrevious(const std::vector<int>& rowLengths, GridCell from,
                                     const CellFocusable& focusable);
/// In the next row (wrapping), from `from`'s column (or the row's last cell) towards column
/// 0, then in the rows after it; none when the walk comes back to `from`'s row.
std::optional<GridCell> WalkDown(const std::vector<int>& rowLengths, GridCell from, const CellFocusable& focusable);
/// The same with the rows before.
std::optional<GridCell> WalkUp(const std::vector<int>& rowLengths, GridCell from, const CellFocusable& focusable);

} // namespace mixerui
