/*
 * Walks the visible rows from the top and packs the first hit into one number, the row index in
 * the high bits and the kind in the low 16.
 */
#include "views/model/TrkStripHits.h"

#include "views/model/TrackRows.h"

namespace views {

namespace {
constexpr std::int32_t kBorder = 5;
}

std::int32_t StripHitTest(const TrackRows& rows, std::int32_t y) {
  std::int32_t hit = kStripNothing;
  rows.ForEachVisible([&](CTrkObj& row, std::int32_t index, std::int32_t top) {
    const std::int32_t bottom = top + row.Height();
    const bool child = !row.IsFolder() && row.GetFolderNumber() != 0;
    // A child whose bottom is 60 is resized from y 56 to 64, a top-level row only from 56 to 59.
    // The child is visited before the row below it, so it wins the overlap.
    const bool border = child ? y > bottom - kBorder && y < bottom + kBorder
                              : y >= top && y < bottom && y > bottom - kBorder;
    if (border) hit = (index << 16) + kStripResize;
    else if (y >= top && y < bottom) hit = (index << 16) + kStripMove;
    return hit == kStripNothing;
  });
  return hit;
}

} // namespace views
