/*
 * Translates scroll-bar codes, drag directions and the song's length into bar positions and pixel
 * distances. Horizontal and vertical steps share one function and differ only in how large a page
 * is. No state is kept; each result depends on the arguments alone.
 */
#include "views/model/ScrollSteps.h"

#include "views/model/CTimeLine.h"
#include "views/model/TrackRows.h"

namespace views {

namespace {

enum Code : std::int32_t { kLineBack = 0, kLineForward, kPageBack, kPageForward, kThumbPosition, kThumbTrack };

ScrollStep Step(std::int32_t code, std::int32_t p, std::int32_t page, std::int32_t origin) {
  switch (code) {
    case kLineBack:
      // Already at the start, so the default result reports no movement.
      if (p == 0) return {};
      return {true, p - 1, -kScrollUnit};
    case kLineForward:
      return {true, p + 1, kScrollUnit};
    case kPageBack: {
      if (p == 0) return {};
      // A short last page stops at 0 and scrolls only what is left: position 3 with a page of 10
      // moves by -60 pixels.
      const std::int32_t to = p < page ? 0 : p - page;
      return {true, to, -kScrollUnit * (p - to)};
    }
    case kPageForward:
      return {true, p + page, kScrollUnit * page};
    case kThumbPosition:
    case kThumbTrack:
      // The thumb names an absolute place, so the distance is taken from the current origin:
      // position 7 with origin 100 scrolls 40 pixels.
      return {true, p, kScrollUnit * p - origin};
    default:
      return {};
  }
}

} // namespace

ScrollStep HorizontalScrollStep(std::int32_t code, std::int32_t position, std::int32_t clientWidth,
                                std::int32_t originX) {
  return Step(code, position, clientWidth / kScrollUnit, originX);
}

ScrollStep VerticalScrollStep(std::int32_t code, std::int32_t position, std::int32_t clientHeight,
                              std::int32_t originY) {
  // A height of 210 gives 9 units although 10 would fit, so part of the old view stays visible
  // after a page.
  const std::int32_t page =
      clientHeight > kScrollUnit ? (clientHeight - kScrollUnit) / kScrollUnit : clientHeight / kScrollUnit;
  return Step(code, position, page, originY);
}

std::int32_t HorizontalRangeUnits(std::int32_t songEndTick, const CTimeLine& timeLine) {
  constexpr std::int32_t kEmptySongTicks = 100 * 3840;
  return timeLine.TickToX(songEndTick == 0 ? kEmptySongTicks : songEndTick) / kScrollUnit;
}

std::int32_t PositionForOrigin(std::int32_t origin) {
  return origin / kScrollUnit + (origin != 0 ? 1 : 0);
}

AutoScrollStep AutoScrollPixels(std::uint32_t directions) {
  AutoScrollStep s;
  if (directions & 0x1) s.dx = -kScrollUnit;
  else if (directions & 0x2) s.dx = kScrollUnit;
  if (directions & 0x4) s.dy = -kScrollUnit;
  else if (directions & 0x8) s.dy = kScrollUnit;
  return s;
}

} // namespace views
