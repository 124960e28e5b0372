/*
 * Turns the two ends of a drag into a function from tick to controller value, with one class per
 * curve type. SetEnds precomputes what ValueAt reads (slope, factor, amplitude, bounds or a map of
 * points), so it has to run before ValueAt and again whenever the ends change. The free-hand shape
 * also needs its points added before SetEnds, because its map is built there.
 */
#include "views/model/CurveShapes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace views {

namespace {

constexpr double kPi = 3.14159;

} // namespace

void CLineShape::SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) {
  // Equal ends give slope 0, which makes the line constant at u0 instead of dividing by zero.
  m_slope = x0 == x1 ? 0.0 : static_cast<double>(u1 - u0) / (x1 - x0);
  m_intercept = u0 - x0 * m_slope;
}

std::int32_t CLineShape::ValueAt(std::int32_t tick) const {
  // The cast drops the fraction: ends (0, 0) and (4, 10) give slope 2.5, so tick 3 yields 7.
  return static_cast<std::int32_t>(tick * m_slope + m_intercept);
}

void CPowerShape::SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) {
  m_x0 = x0;
  m_u0 = u0;
  const double span = x1 - x0;
  // The factor is scaled so that the far end gives u1: for a rise of 100 over 10 ticks the
  // quadratic factor is 1, and 5 ticks in add 25. Equal ends get 0, which holds the value at u0.
  if (x0 == x1) m_factor = 0;
  else if (m_root) m_factor = (u1 - u0) / std::sqrt(std::abs(span));
  else m_factor = (u1 - u0) / (span * span);
}

std::int32_t CPowerShape::ValueAt(std::int32_t tick) const {
  // Only the size of the distance counts below, so the curve is the same whichever way the drag
  // ran from x0.
  const std::int64_t d = static_cast<std::int64_t>(tick) - m_x0;
  if (m_root) return static_cast<std::int32_t>(std::sqrt(static_cast<double>(std::llabs(d))) * m_factor + m_u0);
  return static_cast<std::int32_t>(static_cast<double>(d * d) * m_factor) + m_u0;
}

void CSineShape::SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) {
  m_x0 = x0;
  m_x1 = x1;
  m_u0 = u0;
  m_amplitude = u1 - u0;
}

std::int32_t CSineShape::ValueAt(std::int32_t tick) const {
  if (m_x0 == m_x1) return m_u0;
  // With u0 60 and u1 100 the value peaks near 100 a quarter of the way in, is back near 60 at the
  // middle and dips to about 20 at three quarters.
  return m_u0 + static_cast<std::int32_t>(std::sin(2.0 * (tick - m_x0) * kPi / (m_x1 - m_x0)) * m_amplitude);
}

CRandomShape::CRandomShape(std::uint32_t (*seed)()) : m_seed(seed) {}

void CRandomShape::SetEnds(std::int32_t, std::int32_t, std::int32_t u0, std::int32_t u1) {
  m_lowest = std::min(u0, u1);
  m_highest = std::max(u0, u1);
  // Each call starts a new sequence. ValueAt advances the generator, so asking twice for one tick
  // can give two values.
  m_random.seed(m_seed());
}

std::int32_t CRandomShape::ValueAt(std::int32_t) const {
  // The 1 makes the upper bound reachable: 10 and 13 give a range of 4 and values 10 to 13.
  const auto range = static_cast<std::uint32_t>(m_highest - m_lowest) + 1;
  return m_lowest + static_cast<std::int32_t>(m_random() % range);
}

void CFreehandShape::Ends(std::int32_t& leftX, std::int32_t& leftY, std::int32_t& rightX,
                          std::int32_t& rightY) const {
  // Without points the outputs keep what the caller put in them.
  if (m_raw.empty()) return;
  Point left = m_raw.front(), right = m_raw.front();
  for (const Point& p : m_raw) {
    if (p.x < left.x) left = p;
    if (p.x > right.x) right = p;
  }
  leftX = left.x;
  leftY = left.y;
  rightX = right.x;
  rightY = right.y;
}

void CFreehandShape::SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) {
  m_x0 = x0;
  m_x1 = x1;
  m_u0 = u0;
  m_sorted.clear();
  std::int32_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;
  Ends(leftX, leftY, rightX, rightY);
  for (const Point& p : m_raw) {
    // leftY maps to u0 and rightY to u1, other heights in proportion, even beyond the two. With
    // leftY 100, rightY 50, u0 0 and u1 100, a height of 75 gives 50. Among points with the same x
    // the last one drawn wins.
    m_sorted[p.x] = leftY == rightY
                        ? u1
                        : u1 + static_cast<std::int32_t>(static_cast<std::int64_t>(p.y - rightY) * (u0 - u1) /
                                                         (leftY - rightY));
  }
}

std::int32_t CFreehandShape::ValueAt(std::int32_t tick) const {
  if (m_x0 == m_x1 || m_sorted.empty()) return m_u0;
  const std::int64_t first = m_sorted.begin()->first;
  const std::int64_t span = m_sorted.rbegin()->first - first;
  // Spreads the ticks over the pixels: for pixels 200 to 300 and ticks 0 to 1000, tick 500 looks
  // up x 250. The value of the last point at or before that x holds, without interpolation.
  const std::int64_t target = (static_cast<std::int64_t>(tick) - m_x0) * span / (m_x1 - m_x0) + first;
  auto it = m_sorted.upper_bound(static_cast<std::int32_t>(target));
  if (it == m_sorted.begin()) return 0;
  return std::prev(it)->second;
}

std::uint32_t TimeSeed() {
  return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::unique_ptr<CCurveShape> CreateCurveShape(int type, std::uint32_t (*seed)()) {
  switch (type) {
    case kCurveLine: return std::make_unique<CLineShape>();
    case kCurveFreehand: return std::make_unique<CFreehandShape>();
    case kCurveQuadratic: return std::make_unique<CPowerShape>(false);
    case kCurveRoot: return std::make_unique<CPowerShape>(true);
    case kCurveSine: return std::make_unique<CSineShape>();
    case kCurveRandom: return std::make_unique<CRandomShape>(seed);
    default: return nullptr;
  }
}

} // namespace views
