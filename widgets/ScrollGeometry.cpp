/*
 * Maps a scroll range onto a track and back. Both directions compare the track with minThumb times
 * the number of positions to choose a scale: a fixed minThumb pixels per position, or an even
 * share of the free track. PositionForThumb needs the thumb's length to rebuild the second scale.
 */
#include "widgets/ScrollGeometry.h"

#include <algorithm>
#include <cmath>

namespace widgets {

std::uint64_t ScrollRange::Count() const {
  if (maximum < minimum) return 1;
  // Widened before the sum: 0 to 4294967295 has 4294967296 positions, which would wrap to 0 in 32
  // bits.
  return std::uint64_t{maximum} - minimum + 1;
}

ThumbSpan ComputeThumb(int trackLength, int minThumb, const ScrollRange& range, ThumbRounding rounding) {
  const int length = std::max(trackLength, 0);
  const std::uint64_t count = range.Count();
  const std::uint64_t step = range.position > range.minimum ? range.position - range.minimum : 0;
  // Track 200, minThumb 10, range 0 to 9, position 3: start 30, length 200 - 90 = 110.
  if (std::uint64_t(length) > std::uint64_t(std::max(minThumb, 0)) * count) {
    // Each position moves the thumb by exactly one minimum length.
    return {static_cast<int>(std::uint64_t(minThumb) * step),
            static_cast<int>(length - std::uint64_t(minThumb) * (count - 1))};
  }
  int thumb = minThumb;
  if (length < 2 * thumb) thumb /= 2;
  if (length < thumb) thumb = 0;
  // Dividing by the count stops short of the end: with track 200, thumb 16 and range 0 to 100,
  // position 99 starts at 180, so the maximum is set to 184 here.
  if (range.position >= range.maximum) return {length - thumb, thumb};
  const double offset = double(length - thumb) / double(count) * double(step);
  int start = rounding == ThumbRounding::Truncate ? static_cast<int>(offset)
                                                  : static_cast<int>(std::lround(offset));
  start = std::min(start, length - thumb);
  return {start, thumb};
}

std::uint32_t PositionForThumb(int thumbStart, int trackLength, int minThumb, int thumbLength,
                               const ScrollRange& range) {
  if (thumbStart <= 0) return range.minimum;
  const std::uint64_t count = range.Count();
  double unit = minThumb;
  if (std::uint64_t(std::max(trackLength, 0)) < std::uint64_t(std::max(minThumb, 0)) * count)
    unit = double(trackLength - thumbLength) / double(count);
  if (unit <= 0) return range.maximum;
  const double steps = std::round(thumbStart / unit);
  const double span = double(range.maximum) - double(range.minimum);
  // In that example a start of 184 gives 101 steps, capped to 100.
  return static_cast<std::uint32_t>(range.minimum + std::min(steps, span));
}

int ZoomButtonWidth(int count, int arrowWidth, int columnWidth) {
  if (count <= 0) return arrowWidth;
  // Two buttons of 16 in a column of 20: 32 is too wide, so both become 8.
  int width = arrowWidth;
  while (width > 0 && count * width > columnWidth) width /= 2;
  return width;
}

} // namespace widgets
