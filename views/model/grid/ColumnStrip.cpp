/*
 * Derives column positions by adding up widths from the left, so a changed width shifts the
 * columns after it without any stored position to update. Lookups, title bar hits, width limits
 * and scroll distances are calculated from the arguments alone.
 */
#include "views/model/grid/ColumnStrip.h"

#include "views/model/TrackRows.h"
#include "views/model/grid/ColumnProfile.h"

#include <algorithm>
#include <cstdlib>

namespace views {

std::int32_t ColumnIndexAt(std::span<const std::int32_t> widths, std::int32_t x) {
  if (x < 0) return -1;
  std::int32_t right = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    right += widths[i];
    if (x < right) return static_cast<std::int32_t>(i);
  }
  return -1;
}

ColumnSpan SpanOfColumn(std::span<const std::int32_t> widths, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= widths.size()) return {};
  ColumnSpan span;
  for (std::int32_t i = 0; i < index; ++i) span.left += widths[static_cast<std::size_t>(i)];
  span.right = span.left + widths[static_cast<std::size_t>(index)];
  return span;
}

std::int32_t TotalWidth(std::span<const std::int32_t> widths) {
  std::int32_t sum = 0;
  for (std::int32_t w : widths) sum += w;
  return sum;
}

std::int32_t ColumnHitTest(std::span<const std::int32_t> widths, std::int32_t x) {
  if (x < 0) return kColumnNothing;
  std::int32_t right = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    right += widths[i];
    const auto index = static_cast<std::int32_t>(i);
    // The edge test must precede the inside test: with widths 120 and 30, x = 124 lies in column 1
    // but resizes column 0.
    if (std::abs(x - right) < kColumnBorder) return (index << 16) + kColumnResize;
    if (x < right) return (index << 16) + kColumnMove;
  }
  return kColumnNothing;
}

std::int32_t ResizedColumnWidth(std::int32_t width, std::int32_t delta) {
  return std::clamp(width + delta, kMinColumnWidth, kMaxColumnWidth);
}

std::int32_t LineScrollsToShow(ColumnSpan span, std::int32_t originX, std::int32_t visibleWidth) {
  // The division rounds down and the + 1 covers the remainder: 1 hidden pixel gives 0 + 1 scrolls,
  // 20 hidden pixels give 1 + 1.
  if (span.left < originX) return -((originX - span.left) / kScrollUnit + 1);
  if (span.right >= originX + visibleWidth) return (span.right - originX - visibleWidth) / kScrollUnit + 1;
  return 0;
}

} // namespace views
