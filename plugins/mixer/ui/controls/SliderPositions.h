#pragma once
// The fader's position table: the value at each knob position, passing exactly through a
// centre value (a part's default volume) so that the default has a position of its own, and
// the moves of the knob over it. Plain code, no window.

#include <optional>
#include <vector>

namespace mixerui {

class SliderPositions {
 public:
  /// A table for `positions` knob positions over minimum..maximum through `centre`; none
  /// unless minimum < maximum and there are at least 2 positions.
  static std::optional<SliderPositions> Build(int minimum, int maximum, int centre, int positions);

  int Count() const { return static_cast<int>(m_values.size()); }
  int ValueAt(int position) const { return m_values[position]; }
  const std::vector<int>& Values() const { return m_values; }

  /// The knob position that shows `value` (the first of its run of equal entries).
  int PositionFor(int value) const;
  /// The value after the knob moved from a position showing `old` to `position`.
  int ValueAfterMove(int old, int position) const;

 private:
  SliderPositions(int minimum, int maximum, std::vector<int> values);

  int m_minimum;
  int m_maximum;
  std::vector<int> m_values;
};

} // namespace mixerui
