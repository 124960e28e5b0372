#pragma once
// The arithmetic of the program's own scroll bars, apart from any window: where the thumb
// sits for a range and position, which position a dragged thumb stands for, and how a row of
// zoom buttons shares the place of a bar. Lengths are pixels along the bar.

#include <cstdint>

namespace widgets {

/// The thumb along the track: its start (from the track start) and its length.
struct ThumbSpan {
  int start = 0;
  int length = 0;
};

/// The range of a bar: minimum, maximum and position, unsigned as the bar keeps them.
struct ScrollRange {
  std::uint32_t minimum = 0;
  std::uint32_t maximum = 100;
  std::uint32_t position = 0;
  /// The number of positions, maximum - minimum + 1 (at least 1).
  std::uint64_t Count() const;
};

/// How the thumb offset is rounded: a horizontal bar truncates, a vertical one rounds to the
/// nearest pixel (halves away from zero).
enum class ThumbRounding { Truncate, Nearest };

/// The thumb for `range` on a track `trackLength` long with the minimum thumb length
/// `minThumb`. When every position can move the thumb by `minThumb`, it does and the thumb takes
/// the rest; otherwise the thumb is `minThumb` long (halved on a track shorter than two of them,
/// 0 on one shorter still), spread over the track, ending at the track end at the maximum.
ThumbSpan ComputeThumb(int trackLength, int minThumb, const ScrollRange& range, ThumbRounding rounding);

/// The position a thumb dragged to `thumbStart` (from the track start) stands for, given the
/// thumb's current length; within the range.
std::uint32_t PositionForThumb(int thumbStart, int trackLength, int minThumb, int thumbLength,
                               const ScrollRange& range);

/// The width of each of `count` zoom buttons beside a bar in a column `columnWidth` wide: the
/// arrow width `arrowWidth`, halved until all of them fit (0 when none fits at all).
int ZoomButtonWidth(int count, int arrowWidth, int columnWidth);

} // namespace widgets
