#pragma once
// The shapes of a controller curve drawn with the pencil: each maps a tick between the drag's
// two ends to a value between the values at the ends. Line, free-hand, quadratic, square
// root, one period of a sine and random values.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace views {

/// The curve types of the frame's setting.
enum CurveType : int { kCurveLine = 0, kCurveFreehand, kCurveQuadratic, kCurveRoot, kCurveSine, kCurveRandom };

class CCurveShape {
 public:
  virtual ~CCurveShape() = default;
  /// The value `u0` at tick `x0` and `u1` at tick `x1`.
  virtual void SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) = 0;
  virtual std::int32_t ValueAt(std::int32_t tick) const = 0;
};

class CLineShape final : public CCurveShape {
 public:
  void SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) override;
  std::int32_t ValueAt(std::int32_t tick) const override;

 private:
  double m_slope = 0;
  double m_intercept = 0;
};

/// The quadratic (`root` false) or square-root curve from the first end.
class CPowerShape final : public CCurveShape {
 public:
  explicit CPowerShape(bool root) : m_root(root) {}
  void SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) override;
  std::int32_t ValueAt(std::int32_t tick) const override;

 private:
  bool m_root;
  double m_factor = 0;
  std::int32_t m_x0 = 0;
  std::int32_t m_u0 = 0;
};

/// One period over the range, from the first value up by the difference and back.
class CSineShape final : public CCurveShape {
 public:
  void SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) override;
  std::int32_t ValueAt(std::int32_t tick) const override;

 private:
  std::int32_t m_x0 = 0, m_x1 = 0, m_u0 = 0;
  double m_amplitude = 0;
};

/// Random values between the two; the generator is seeded in SetEnds with `seed()`.
class CRandomShape final : public CCurveShape {
 public:
  explicit CRandomShape(std::uint32_t (*seed)());
  void SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) override;
  std::int32_t ValueAt(std::int32_t tick) const override;

 private:
  std::uint32_t (*m_seed)();
  mutable std::minstd_rand m_random;
  std::int32_t m_lowest = 0, m_highest = 0;
};

/// The points the mouse went through: their heights between the leftmost and the rightmost
/// point map to the values, their x (pixels) spread over the ticks.
class CFreehandShape final : public CCurveShape {
 public:
  /// A point of the drag (client pixels), in drawing order.
  void AddPoint(std::int32_t x, std::int32_t y) { m_raw.push_back({x, y}); }
  bool Empty() const { return m_raw.empty(); }
  /// The leftmost and the rightmost point (the first met among equal x).
  void Ends(std::int32_t& leftX, std::int32_t& leftY, std::int32_t& rightX, std::int32_t& rightY) const;
  void SetEnds(std::int32_t x0, std::int32_t x1, std::int32_t u0, std::int32_t u1) override;
  std::int32_t ValueAt(std::int32_t tick) const override;

 private:
  struct Point {
    std::int32_t x, y;
  };
  std::vector<Point> m_raw;
  std::map<std::int32_t, std::int32_t> m_sorted;  ///< x to value
  std::int32_t m_x0 = 0, m_x1 = 0, m_u0 = 0;
};

/// The time of day as a seed.
std::uint32_t TimeSeed();

/// The shape of `type`, null for any other type.
std::unique_ptr<CCurveShape> CreateCurveShape(int type, std::uint32_t (*seed)() = TimeSeed);

} // namespace views
