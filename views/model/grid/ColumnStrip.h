#pragma once
// The columns of the parameter grid laid side by side: each column's x span is the sum of the
// widths before it to that sum plus its own width (content pixels, right exclusive). The grid,
// its column title bar and the cursor commands work on these spans. [UI thread]

#include <cstdint>
#include <span>
#include <vector>

namespace views {

/// A column's x span, right exclusive; empty (left == right) for no column.
struct ColumnSpan {
  std::int32_t left = 0;
  std::int32_t right = 0;
  bool operator==(const ColumnSpan&) const = default;
};

/// The caption drags of the column title bar: the kind in the low 16 bits, the column index in
/// the high 16.
enum ColumnHit : std::int32_t { kColumnNothing = 0, kColumnMove = 1, kColumnResize = 2 };
/// How close to a column's right edge a press resizes the column (pixels either side).
inline constexpr std::int32_t kColumnBorder = 5;

/// The column containing x; -1 left of the first and right of the last.
std::int32_t ColumnIndexAt(std::span<const std::int32_t> widths, std::int32_t x);
/// The span of column `index`; empty for an index outside the columns.
ColumnSpan SpanOfColumn(std::span<const std::int32_t> widths, std::int32_t index);
/// Sum of the widths.
std::int32_t TotalWidth(std::span<const std::int32_t> widths);

/// What a press at x of the title bar hits: less than 5 pixels from a column's right edge
/// (index << 16) + kColumnResize, inside a column (index << 16) + kColumnMove, right of the
/// last column 0.
std::int32_t ColumnHitTest(std::span<const std::int32_t> widths, std::int32_t x);
inline std::int32_t ColumnHitIndex(std::int32_t hit) { return hit >> 16; }
inline std::int32_t ColumnHitKind(std::int32_t hit) { return hit & 0xFFFF; }

/// A width changed by `delta`, never below 10 nor above 0xFFFF.
std::int32_t ResizedColumnWidth(std::int32_t width, std::int32_t delta);

/// Moves the item at `from` so that it stands at `to`, or at the end when `to` lies outside the
/// items; false (nothing moved) when `from` lies outside.
template <class T>
bool MoveToIndex(std::vector<T>& items, std::int32_t from, std::int32_t to) {
  const auto count = static_cast<std::int32_t>(items.size());
  if (from < 0 || from >= count) return false;
  T item = std::move(items[static_cast<std::size_t>(from)]);
  items.erase(items.begin() + from);
  const std::int32_t place = to < 0 || to >= count ? count - 1 : to;
  items.insert(items.begin() + place, std::move(item));
  return true;
}

/// The horizontal line scrolls (units of 20 pixels) that bring a column span into a view
/// whose content from `originX` is `visibleWidth` pixels wide: negative to scroll left when the
/// span begins left of the origin, positive to scroll right when its right edge lies at or
/// beyond the visible width, else 0.
std::int32_t LineScrollsToShow(ColumnSpan span, std::int32_t originX, std::int32_t visibleWidth);

} // namespace views
